#include "platform/screen.h"

#include "platform/surface.h"
#include "platform/window.h"
#include "platform/window_native.h"

namespace {

void (*presentHook)(const Surface& frame) = nullptr;

}  // namespace

void ScreenPresent(const Surface& frame) {
  if (!frame.HasPixels()) return;
  if (presentHook != nullptr) presentHook(frame);
  WindowNativeCollectEvents();
  if (WindowNativeShowsNothing()) return;
  SDL_Renderer* renderer = WindowNativeRenderer();
  SDL_Texture* texture = WindowNativeScreenTexture();
  if (renderer == nullptr || texture == nullptr) return;
  if (frame.Width() != ScreenWidth || frame.Height() != ScreenHeight) return;
  SDL_UpdateTexture(texture, nullptr, frame.Native()->pixels, frame.Native()->pitch);
  SDL_RenderClear(renderer);  // the letterbox bars
  SDL_RenderCopy(renderer, texture, nullptr, nullptr);
  SDL_RenderPresent(renderer);
}

void ScreenSetPresentHook(void (*hook)(const Surface& frame)) { presentHook = hook; }
