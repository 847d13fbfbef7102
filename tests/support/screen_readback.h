// The check mode's look at the window: what the display server holds for it, window pixel by window
// pixel, against expected (the whole composition at the window's resolution) in its box, the bars black.
#pragma once

#include <cstdint>

class Surface;

struct ScreenMismatch {
  int count;  // window pixels that differ
  int windowX, windowY;
  int logicalX, logicalY;  // the logical pixel the first one shows by the click rule; -1 on a bar
  std::uint32_t shown, expected;
};
// False when there is no window that can be read back (no X11 window, a resize not yet followed); the
// mismatch is then untouched.
bool ScreenCompareShown(const Surface& expected, ScreenMismatch& mismatch);
// Lets the read-back's image go; called before the window's connection closes.
void ScreenReadBackStop();
