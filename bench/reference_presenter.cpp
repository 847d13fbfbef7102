// The reference for the game's figures: a plain SDL program that presents a 1024 x 768 picture every
// 25 ms the ordinary software way: the window's own surface (X11 shared memory, no GL), the picture
// scaled into its letterbox by the library's nearest-pixel blit and the whole surface sent each frame,
// on a borderless desktop-size window, until it is killed.
#include <SDL.h>

#include <cstdio>

#include "game/screen_layout.h"

int main() {
  // Before the window's surface is made, or the library builds it out of a GL renderer.
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "reference_presenter: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Rect desktop{0, 0, ScreenWidth, ScreenHeight};
  SDL_GetDisplayBounds(0, &desktop);
  SDL_Window* window = SDL_CreateWindow("reference presenter", desktop.x, desktop.y, desktop.w, desktop.h,
                                        SDL_WINDOW_BORDERLESS | SDL_WINDOW_SHOWN);
  SDL_Surface* target = window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
  SDL_Surface* picture = target != nullptr
                             ? SDL_CreateRGBSurfaceWithFormat(0, ScreenWidth, ScreenHeight, 32, target->format->format)
                             : nullptr;
  if (picture == nullptr) {
    std::fprintf(stderr, "reference_presenter: %s\n", SDL_GetError());
    return 1;
  }
  for (int y = 0; y < ScreenHeight; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(picture->pixels) + y * picture->pitch);
    for (int x = 0; x < ScreenWidth; ++x) row[x] = SDL_MapRGB(picture->format, 0x20, 0x40, (x / 8) ^ (y / 8));
  }
  // The largest 4:3 box in the middle of the window, the rest black.
  const bool wide = target->w * ScreenHeight >= target->h * ScreenWidth;
  const int w = wide ? target->h * ScreenWidth / ScreenHeight : target->w;
  const int h = wide ? target->h : target->w * ScreenHeight / ScreenWidth;
  SDL_Rect box{(target->w - w) / 2, (target->h - h) / 2, w, h};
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
