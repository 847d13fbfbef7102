/*
 * Compares partly drawn frames with whole compositions through three callbacks handed to the seam.
 * One lends out the surface for the whole picture, the others compare the back buffer and the
 * window with it. All share that surface and the counters, so the whole composition must be
 * complete before either comparison runs.
 */
#include "tests/support/frame_check.h"

#include <cstdio>
#include <cstring>

#include "game/screen_layout.h"
#include "platform/screen/surface.h"
#include "platform/test_doors.h"
#include "tests/support/screen_readback.h"

namespace {

// Owned here and null while the check is off; a pointer lent out goes stale on a resize or a
// switch.
Surface* check = nullptr;
int compared = 0;
int differing = 0;
int screensCompared = 0;
int screensDiffering = 0;

Surface* Whole(const Surface& like) { return FrameCheckEnabled() ? FrameCheckSurface(like) : nullptr; }

}  // namespace

void FrameCheckSetEnabled(bool enabled) {
  delete check;
  check = enabled ? new Surface(ScreenWidth, ScreenHeight, 0) : nullptr;
  if (enabled) {
    FrameSetCheck(Whole, FrameCheckCompareBackBuffer, FrameCheckCompareScreen);
  } else {
    FrameSetCheck(nullptr, nullptr, nullptr);
  }
  // Set when disabling as well, unlike the callbacks above.
  WindowSetClosingHook(ScreenReadBackStop);
  compared = 0;
  differing = 0;
  screensCompared = 0;
  screensDiffering = 0;
}

bool FrameCheckEnabled() { return check != nullptr && check->HasPixels(); }

Surface* FrameCheckSurface(const Surface& like) {
  // Made again when the back buffer is of another size (another scale, a resized window).
  if (check != nullptr && (check->Width() != like.Width() || check->Height() != like.Height())) {
    delete check;
    check = new Surface(like.Width(), like.Height(), 0);
  }
  return check;
}

void FrameCheckCompareBackBuffer(const Surface& shown) {
  if (!FrameCheckEnabled()) return;
  ++compared;
  // Sizes are not compared here: `shown` must be at least as large as the surface
  // FrameCheckSurface last sized.
  const Surface& whole = *check;
  const int width = whole.Width();
  for (int y = 0; y < whole.Height(); ++y) {
    if (std::memcmp(shown.Row(y), whole.Row(y), static_cast<std::size_t>(width) * 4) == 0) continue;
    // The row is known to differ, so the scan may stop at the last pixel untested: with width 4
    // and three equal pixels, x ends at 3.
    int x = 0;
    while (x < width - 1 && shown.Pixel(x, y) == whole.Pixel(x, y)) ++x;
    std::fprintf(stderr, "tessaly: frame check: frame %d composed in part differs at %d,%d: %06X, whole %06X\n",
                 compared, x, y, shown.Pixel(x, y), whole.Pixel(x, y));
    // A frame counts once, however many pixels differ.
    ++differing;
    return;
  }
}

void FrameCheckCompareScreen() {
  if (!FrameCheckEnabled()) return;
  ScreenMismatch mismatch{};
  // A comparison that could not be made leaves both screen counts alone.
  if (!ScreenCompareShown(*check, mismatch)) return;
  ++screensCompared;
  if (mismatch.count == 0) return;
  // The first screen that differs is named; a stale pixel stays, so the later ones are only counted.
  if (screensDiffering++ > 0) return;
  // The frame number comes from the back buffer's count, so that comparison has to run first for
  // the same frame.
  std::fprintf(stderr,
               "tessaly: frame check: frame %d on the screen: %d window pixels differ, the first at %d,%d: %06X, "
               "whole %06X (logical %d,%d)\n",
               compared, mismatch.count, mismatch.windowX, mismatch.windowY, mismatch.shown, mismatch.expected,
               mismatch.logicalX, mismatch.logicalY);
}

int FrameCheckCompared() { return compared; }
int FrameCheckDiffering() { return differing; }
int FrameCheckScreensCompared() { return screensCompared; }
int FrameCheckScreensDiffering() { return screensDiffering; }
