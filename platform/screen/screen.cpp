#include "platform/screen/screen.h"

#include <algorithm>

#include "platform/screen/letterbox_internal.h"
#include "platform/screen/present_internal.h"
#include "platform/screen/window.h"
#include "platform/screen/window_internal.h"
#include "platform/test_doors_internal.h"

namespace {

constexpr int TouchedCapacity = 128;  // a frame's rectangles: at most 100 cells, two marks, four numbers
SurfaceRect sent[TouchedCapacity];

}  // namespace

Surface* ScreenMakeBackBuffer(ScreenScale& scale) {
  if (WindowIsOpen()) return PresentBackBuffer(scale);
  if (scale.unit == 0 || scale.number == 0) scale = ScreenScaleOne;
  return new Surface(ScreenScaleSize(scale, ScreenWidth), ScreenScaleSize(scale, ScreenHeight), 0);
}

void ScreenFreeBackBuffer(Surface* frame) { delete frame; }

bool ScreenTakeResize() { return PresentTakeResize(); }

ScreenScale ScreenScaleFor(int width, int height) {
  Letterbox box{};
  return LetterboxFor(width, height, box) ? box.scale : ScreenScaleOne;
}

void ScreenPresent(const Surface& frame) {
  const SurfaceRect all{0, 0, ScreenWidth, ScreenHeight};
  ScreenPresentTouched(frame, &all, 1);
}

void ScreenPresentTouched(const Surface& frame, const SurfaceRect* touched, int count) {
  if (!frame.HasPixels()) return;
  if (testDoors.presentHook != nullptr) testDoors.presentHook(frame);
  WindowCollectEventsOncePerFrame();
  if (WindowShowsNothing() || !PresentStarted()) return;
  int n = 0;
  for (int i = 0; i < count && n < TouchedCapacity; ++i) {
    const SurfaceRect r{std::max(touched[i].left, 0), std::max(touched[i].top, 0),
                        std::min(touched[i].right, ScreenWidth), std::min(touched[i].bottom, ScreenHeight)};
    if (r.left < r.right && r.top < r.bottom) sent[n++] = r;
  }
  if (testDoors.touchedFilter != nullptr) n = testDoors.touchedFilter(sent, n, TouchedCapacity);
  if (PresentTakeWholeRequest()) {
    PresentShow(frame, nullptr, 0, true);
    return;
  }
  if (n > 0) PresentShow(frame, sent, n, false);
}

bool ScreenCompareShown(const Surface& expected, ScreenMismatch& mismatch) {
  if (WindowShowsNothing() || !expected.HasPixels()) return false;
  return PresentCompareShown(expected, mismatch);
}

void ScreenRepaintExposed(const Surface& frame) {
  WindowCollectEvents();
  if (WindowShowsNothing() || !PresentStarted() || !PresentTakeWholeRequest()) return;
  PresentShow(frame, nullptr, 0, true);
}
