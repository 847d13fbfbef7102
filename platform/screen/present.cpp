#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/screen/present_internal.h"
#include "platform/screen/window_internal.h"
#include "platform/system/verbose.h"

namespace {

PresentWay way = PresentWay::None;
bool wholeRequested = false;

// Drivers whose window surface is memory of their own (X11: shared memory with the server). Elsewhere
// (SDL 2's native Wayland) the library would make the surface out of a GL renderer, no gain over ours.
bool DriverOwnsItsSurface() {
  const VideoDriver driver = WindowVideoDriver();
  return driver == VideoDriver::X11 || driver == VideoDriver::Dummy || driver == VideoDriver::Offscreen;
}

}  // namespace

bool PresentStart(SDL_Window* window) {
  PresentStop();
  const char* asked = std::getenv("TESSALY_PRESENT");
  const bool askedRenderer = asked != nullptr && std::strcmp(asked, "renderer") == 0;
  const bool askedSurface = asked != nullptr && std::strcmp(asked, "surface") == 0;
  if (asked != nullptr && !askedRenderer && !askedSurface) {
    std::fprintf(stderr, "tessaly: TESSALY_PRESENT=%s is neither \"surface\" nor \"renderer\"; choosing myself\n",
                 asked);
  }
  if (!askedRenderer && (askedSurface || DriverOwnsItsSurface()) && PresentSurfaceStart(window)) {
    way = PresentWay::WindowSurface;
    VerboseSay("presenting through the window surface (%s), changed rectangles only", SDL_GetCurrentVideoDriver());
  } else if (PresentRendererStart(window)) {
    way = PresentWay::Renderer;
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(SDL_GetRenderer(window), &info);
    VerboseSay("presenting through the %s renderer", info.name != nullptr ? info.name : "?");
  } else {
    return false;
  }
  wholeRequested = true;
  return true;
}

void PresentStop() {
  PresentReadBackStop();
  if (way == PresentWay::WindowSurface) PresentSurfaceStop();
  if (way == PresentWay::Renderer) PresentRendererStop();
  way = PresentWay::None;
  wholeRequested = false;
}

PresentWay PresentWayInUse() { return way; }

void PresentRequestWhole() { wholeRequested = true; }

bool PresentTakeWholeRequest() {
  const bool whole = wholeRequested;
  wholeRequested = false;
  return whole;
}

void PresentResized() {
  if (way == PresentWay::WindowSurface) PresentSurfaceResized();
  if (way == PresentWay::Renderer) PresentRendererResized();
}

Surface* PresentLendBackBuffer(int width, int height) {
  return way == PresentWay::WindowSurface ? PresentSurfaceLend(width, height) : nullptr;
}

void PresentForgetBackBuffer(const Surface* frame) {
  if (way == PresentWay::WindowSurface) PresentSurfaceForget(frame);
}

void PresentToLogical(std::int32_t& x, std::int32_t& y) {
  if (way == PresentWay::WindowSurface) PresentSurfaceToLogical(x, y);
  if (way == PresentWay::Renderer) PresentRendererToLogical(x, y);
}

void PresentShow(const Surface& frame, const SurfaceRect* changed, int count, bool whole) {
  if (way == PresentWay::WindowSurface) PresentSurfaceShow(frame, changed, count, whole);
  if (way == PresentWay::Renderer) PresentRendererShow(frame, changed, count, whole);
}

void PresentShowInBands(const Surface& frame, const SurfaceRect& changed, ScreenBandDraw draw, void* context) {
  if (way == PresentWay::WindowSurface) return PresentSurfaceShowInBands(frame, changed, draw, context);
  draw(context, changed.top, changed.bottom);
  PresentShow(frame, &changed, 1, false);
}

bool PresentCompareShown(const Surface& expected, ScreenMismatch& mismatch) {
  if (way == PresentWay::WindowSurface) return PresentSurfaceCompareShown(expected, mismatch);
  if (way == PresentWay::Renderer) return PresentRendererCompareShown(expected, mismatch);
  return false;
}
