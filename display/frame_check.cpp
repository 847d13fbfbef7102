/*
 * Composes a frame a second time, whole, on a private surface and compares it row by row with the
 * back buffer, reporting only the first differing pixel. Both are read as ScreenWidth x
 * ScreenHeight pixels of 4 bytes, so the back buffer must be at least that size.
 */
#include "display/frame_check.h"

#include <cstdio>
#include <cstring>

#include "display/display_device.h"
#include "platform/screen/surface.h"

namespace {

Surface* check = nullptr;
int compared = 0;
int differing = 0;

}  // namespace

void FrameCheckSetEnabled(bool enabled) {
  delete check;
  check = enabled ? new Surface(ScreenWidth, ScreenHeight, 0) : nullptr;
  compared = 0;
  differing = 0;
}

bool FrameCheckEnabled() { return check != nullptr && check->HasPixels(); }

void FrameCheckCompare(DisplayDevice& device, void (*composeWhole)(const void* context), const void* context) {
  if (!FrameCheckEnabled() || device.backBuffer == nullptr) return;
  Surface* const partly = device.backBuffer;
  // The swap redirects whatever composeWhole draws through the device; the pointer is restored
  // before comparing.
  device.backBuffer = check;
  composeWhole(context);
  device.backBuffer = partly;
  ++compared;
  const Surface& whole = *check;
  const Surface& shown = *partly;
  for (int y = 0; y < ScreenHeight; ++y) {
    if (std::memcmp(shown.Row(y), whole.Row(y), ScreenWidth * 4) == 0) continue;
    // Stops at the last column at the latest, keeping x inside the row.
    int x = 0;
    while (x < ScreenWidth - 1 && shown.Pixel(x, y) == whole.Pixel(x, y)) ++x;
    std::fprintf(stderr, "tessaly: frame check: frame %d composed in part differs at %d,%d: %06X, whole %06X\n",
                 compared, x, y, shown.Pixel(x, y), whole.Pixel(x, y));
    ++differing;
    return;
  }
}

int FrameCheckCompared() { return compared; }

int FrameCheckDiffering() { return differing; }
