// The reference for the game's figures: a plain SDL program that presents a 1024 x 768 picture every
// 25 ms the ordinary software way, on a borderless desktop-size window, until it is killed. By default
// through the window's own surface (X11 shared memory, no GL): the picture scaled into its letterbox by
// the library's nearest-pixel blit and the whole surface sent each frame. With the argument "texture",
// through the library's software renderer: the picture uploaded to a streaming texture each frame and
// copied into the letterbox, as most plain SDL games present (the memory goal's reference). With
// "window-texture", the picture and its texture are of the letterbox's own size (a frame at the window's
// resolution, the reference for what the game holds).
#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "game/screen_layout.h"

namespace {

int Fail() {
  std::fprintf(stderr, "reference_presenter: %s\n", SDL_GetError());
  return 1;
}

int PresentThroughTexture(SDL_Window* window, SDL_Surface* picture, const SDL_Rect& box) {
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  SDL_Texture* texture = renderer != nullptr ? SDL_CreateTexture(renderer, picture->format->format,
                                                                 SDL_TEXTUREACCESS_STREAMING, picture->w, picture->h)
                                             : nullptr;
  if (texture == nullptr) return Fail();
  for (;;) {
    const Uint32 start = SDL_GetTicks();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
      if (event.type == SDL_QUIT) return 0;
    }
    SDL_UpdateTexture(texture, nullptr, picture->pixels, picture->pitch);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, &box);
    SDL_RenderPresent(renderer);
    const Uint32 spent = SDL_GetTicks() - start;
    if (spent < 25) SDL_Delay(25 - spent);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const bool windowSized = argc > 1 && std::strcmp(argv[1], "window-texture") == 0;
  const bool throughTexture = windowSized || (argc > 1 && std::strcmp(argv[1], "texture") == 0);
  // Before the window's surface is made, or the library builds it out of a GL renderer.
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return Fail();
  SDL_Rect desktop{0, 0, ScreenWidth, ScreenHeight};
  SDL_GetDisplayBounds(0, &desktop);
  SDL_Window* window = SDL_CreateWindow("reference presenter", desktop.x, desktop.y, desktop.w, desktop.h,
                                        SDL_WINDOW_BORDERLESS | SDL_WINDOW_SHOWN);
  if (window == nullptr) return Fail();
  int windowWidth = 0, windowHeight = 0;
  SDL_GetWindowSize(window, &windowWidth, &windowHeight);
  // The renderer makes the window's surface of its own: the picture takes the surface's layout only
  // when the window presents through it.
  SDL_Surface* target = throughTexture ? nullptr : SDL_GetWindowSurface(window);
  const Uint32 format = target != nullptr ? target->format->format : static_cast<Uint32>(SDL_PIXELFORMAT_RGB888);
  // The largest 4:3 box in the middle of the window, the rest black.
  const bool wide = windowWidth * ScreenHeight >= windowHeight * ScreenWidth;
  const int w = wide ? windowHeight * ScreenWidth / ScreenHeight : windowWidth;
  const int h = wide ? windowHeight : windowWidth * ScreenHeight / ScreenWidth;
  SDL_Rect box{(windowWidth - w) / 2, (windowHeight - h) / 2, w, h};
  // "window-texture": the picture and its texture of the box's own size, copied unscaled.
  const int pictureWidth = windowSized ? w : ScreenWidth, pictureHeight = windowSized ? h : ScreenHeight;
  SDL_Surface* picture = throughTexture || target != nullptr
                             ? SDL_CreateRGBSurfaceWithFormat(0, pictureWidth, pictureHeight, 32, format)
                             : nullptr;
  if (picture == nullptr) return Fail();
  for (int y = 0; y < pictureHeight; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(picture->pixels) + y * picture->pitch);
    for (int x = 0; x < pictureWidth; ++x) row[x] = SDL_MapRGB(picture->format, 0x20, 0x40, (x / 8) ^ (y / 8));
  }
  if (throughTexture) return PresentThroughTexture(window, picture, box);
  for (;;) {
    const Uint32 start = SDL_GetTicks();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
      if (event.type == SDL_QUIT) return 0;
    }
    target = SDL_GetWindowSurface(window);
    if (target == nullptr) return 1;
    SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
    SDL_BlitScaled(picture, nullptr, target, &box);
    SDL_UpdateWindowSurface(window);
    const Uint32 spent = SDL_GetTicks() - start;
    if (spent < 25) SDL_Delay(25 - spent);
  }
}
