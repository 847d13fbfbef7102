#include "platform/screen/screen.h"

#include "platform/screen/frame_changes_internal.h"
#include "platform/screen/present_internal.h"
#include "platform/screen/window.h"
#include "platform/screen/window_internal.h"
#include "platform/test_doors_internal.h"

namespace {

FrameChanges changes;  // 3 MB: the last frame shown, kept here once
SurfaceRect changed[ChangeRectCapacity];

}  // namespace

void ScreenPresent(const Surface& frame) {
  const SurfaceRect all{0, 0, ScreenWidth, ScreenHeight};
  ScreenPresentTouched(frame, &all, 1);
}

void ScreenPresentTouched(const Surface& frame, const SurfaceRect* touched, int count) {
  if (!frame.HasPixels()) return;
  if (testDoors.presentHook != nullptr) testDoors.presentHook(frame);
  WindowCollectEvents();
  if (WindowShowsNothing() || PresentWayInUse() == PresentWay::None) return;
  if (frame.Width() != ScreenWidth || frame.Height() != ScreenHeight) return;
  if (PresentTakeWholeRequest()) {
    changes.TakeWhole(frame);
    PresentShow(frame, nullptr, 0, true);
    return;
  }
  const int n = changes.Find(frame, touched, count, changed);
  if (n > 0) PresentShow(frame, changed, n, false);
}

void ScreenRepaintExposed(const Surface& frame) {
  WindowCollectEvents();
  if (WindowShowsNothing() || PresentWayInUse() == PresentWay::None || !PresentTakeWholeRequest()) return;
  PresentRequestWhole();  // taken to look at it: asked again for the present below
  ScreenPresent(frame);
}
