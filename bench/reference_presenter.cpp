// The reference for the game's figures: a plain SDL program that presents a 1024 x 768 streaming
// texture every 25 ms the ordinary way (renderer, logical size, nearest scaling, the texture uploaded
// each frame), on a borderless desktop-size window, until it is killed.
#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "game/screen_layout.h"

int main() {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "reference_presenter: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Rect desktop{0, 0, ScreenWidth, ScreenHeight};
  SDL_GetDisplayBounds(0, &desktop);
  SDL_Window* window = SDL_CreateWindow("reference presenter", desktop.x, desktop.y, desktop.w, desktop.h,
                                        SDL_WINDOW_BORDERLESS | SDL_WINDOW_SHOWN);
  SDL_Renderer* renderer = window != nullptr ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  SDL_Texture* texture = nullptr;
  if (renderer != nullptr && SDL_RenderSetLogicalSize(renderer, ScreenWidth, ScreenHeight) == 0) {
    texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, ScreenWidth, ScreenHeight);
  }
  if (texture == nullptr) {
    std::fprintf(stderr, "reference_presenter: %s\n", SDL_GetError());
    return 1;
  }
  std::vector<std::uint32_t> frame(ScreenWidth * ScreenHeight);
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x)
      frame[y * ScreenWidth + x] = 0x204060u + static_cast<std::uint32_t>((x / 8) ^ (y / 8));
  for (;;) {
    const Uint32 start = SDL_GetTicks();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
      if (event.type == SDL_QUIT) return 0;
    }
    SDL_UpdateTexture(texture, nullptr, frame.data(), ScreenWidth * 4);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    const Uint32 spent = SDL_GetTicks() - start;
    if (spent < 25) SDL_Delay(25 - spent);
  }
}
