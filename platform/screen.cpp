/*
 * Offers a frame to the hook, then sends the window the parts that differ from the last one shown,
 * or all of it on request.
 */
#include "platform/screen.h"

#include "platform/frame_changes.h"
#include "platform/present.h"
#include "platform/window.h"
#include "platform/window_native.h"

namespace {

void (*presentHook)(const Surface& frame) = nullptr;
FrameChanges changes;  // 3 MB: the last frame shown, kept here once
SurfaceRect changed[ChangeRectCapacity];

}  // namespace

void ScreenPresent(const Surface& frame) {
  const SurfaceRect all{0, 0, ScreenWidth, ScreenHeight};
  ScreenPresentTouched(frame, &all, 1);
}

void ScreenPresentTouched(const Surface& frame, const SurfaceRect* touched, int count) {
  if (!frame.HasPixels()) return;
  if (presentHook != nullptr) presentHook(frame);
  WindowNativeCollectEvents();
  if (WindowNativeShowsNothing() || PresentWayInUse() == PresentWay::None) return;
  if (frame.Width() != ScreenWidth || frame.Height() != ScreenHeight) return;
  // Asked only after the early returns, so a frame that cannot be shown does not use up the
  // request.
  if (PresentTakeWholeRequest()) {
    // Find compares against this stored frame, so it must follow whole presents too.
    changes.TakeWhole(frame);
    PresentShow(frame, nullptr, 0, true);
    return;
  }
  const int n = changes.Find(frame, touched, count, changed);
  if (n > 0) PresentShow(frame, changed, n, false);
}

void ScreenSetPresentHook(void (*hook)(const Surface& frame)) { presentHook = hook; }
