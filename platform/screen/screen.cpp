/*
 * Carries a composed frame to the window and makes the back buffer it is drawn on. Making that
 * buffer, asking about a resize and both ways of showing a frame first hand the window's resize
 * and expose on to the present, so what follows acts on current facts. Clipped rectangles go
 * through one static array.
 */
#include "platform/screen/screen.h"

#include <algorithm>

#include "platform/screen/letterbox_internal.h"
#include "platform/screen/present_internal.h"
#include "platform/screen/window.h"
#include "platform/screen/window_internal.h"
#include "platform/seam.h"

namespace {

constexpr int TouchedCapacity = 128;  // a frame's rectangles: at most 100 cells, two marks, four numbers
SurfaceRect sent[TouchedCapacity];

// The window's facts since the last look, taken by the present.
void FollowWindow() {
  if (WindowTakeResized()) PresentResized();
  if (WindowTakeExposed()) PresentRequestWhole();
}

}  // namespace

Surface* ScreenMakeBackBuffer(ScreenScale& scale) {
  FollowWindow();
  if (WindowIsOpen()) return PresentBackBuffer(scale);
  if (scale.unit == 0 || scale.number == 0) scale = ScreenScaleOne;
  return new Surface(ScreenScaleSize(scale, ScreenWidth), ScreenScaleSize(scale, ScreenHeight), 0);
}

void ScreenFreeBackBuffer(Surface* frame) { delete frame; }

bool ScreenTakeResize() {
  FollowWindow();
  return PresentTakeResize();
}

ScreenScale ScreenScaleFor(int width, int height) {
  Letterbox box{};
  return LetterboxFor(width, height, box) ? box.scale : ScreenScaleOne;
}

void ScreenPresentTouched(const Surface& frame, const SurfaceRect* touched, int count) {
  if (!frame.HasPixels()) return;
  SeamPresenting(frame);
  WindowCollectEventsOncePerFrame();
  FollowWindow();
  if (WindowShowsNothing() || !PresentStarted()) return;
  int n = 0;
  for (int i = 0; i < count && n < TouchedCapacity; ++i) {
    // The window surface's present looks these edges up in tables ending at ScreenWidth and
    // ScreenHeight, so they must be clipped: columns -5 to 20 become 0 to 20, while 1024 to 1030
    // becomes empty and is dropped.
    const SurfaceRect r{std::max(touched[i].left, 0), std::max(touched[i].top, 0),
                        std::min(touched[i].right, ScreenWidth), std::min(touched[i].bottom, ScreenHeight)};
    if (r.left < r.right && r.top < r.bottom) sent[n++] = r;
  }
  n = SeamTouched(sent, n, TouchedCapacity);
  if (PresentTakeWholeRequest()) {
    PresentShow(frame, nullptr, 0, true);
    return;
  }
  if (n > 0) PresentShow(frame, sent, n, false);
}

void ScreenRepaintExposed(const Surface& frame) {
  WindowCollectEvents();
  FollowWindow();
  // The request is taken last, so it stays pending while the window shows nothing.
  if (WindowShowsNothing() || !PresentStarted() || !PresentTakeWholeRequest()) return;
  PresentShow(frame, nullptr, 0, true);
}
