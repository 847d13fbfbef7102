// The visible screen: a frame of the 1024 x 768 screen at a compose scale k (k times as wide and high) is
// shown in one step, no wait for the vertical blank. Only the rectangles the drawing says it touched reach
// the window: a 1x frame scaled by the nearest pixel, one at a larger k filtered smoothly. After an expose,
// a resize, a focus return or a map the whole frame and its bars do.
#pragma once

#include "platform/screen/surface.h"

// The back buffer for frames at compose scale k, black: where the window shows the frame as it is
// (1024 x 768 on a window of that size), the very pixels the display server reads, so a present copies
// nothing; else a surface of its own. Freed only with ScreenFreeBackBuffer.
Surface* ScreenMakeBackBuffer(int k);
void ScreenFreeBackBuffer(Surface* frame);
// Shows frame (1024 k x 768 k) in the window, when one is open.
void ScreenPresent(const Surface& frame);
// The same when the drawing since the last present touched only the touched rectangles (logical, whatever
// k); none: nothing is sent (the present hook still sees the frame).
void ScreenPresentTouched(const Surface& frame, const SurfaceRect* touched, int count);
// Draws frame's one changed rectangle (logical) a band of rows at a time, and where the frame is filtered
// into the window's own surface, filters each band's window rows while the band is still in the
// processor's cache: draw(context, top, bottom) draws the logical rows [top, bottom) of changed. What
// is shown, and that it is one present, are as ScreenPresentTouched(frame, &changed, 1) after drawing
// all of changed.
using ScreenBandDraw = void (*)(void* context, int top, int bottom);
void ScreenPresentDrawnInBands(const Surface& frame, const SurfaceRect& changed, ScreenBandDraw draw, void* context);
// Takes what the system holds for the window (input waits in the queue) and, only when the window lost
// what it showed (an expose, a resize, a return from a minimise), shows the whole frame again. For a
// screen that stands still while the game reads no input.
void ScreenRepaintExposed(const Surface& frame);
// The compose scale k for the open window's letterbox scale (game/compose_scale.h); 1 without a window.
int ScreenComposeScale();
// The same for a window of width x height pixels; 1 for one too small to show the picture.
int ScreenComposeScaleFor(int width, int height);

// The check mode's look at the window: what the display server holds for it, window pixel by window
// pixel, against expected (the frame at its k) scaled by the letterbox and its black bars: at 1x by the
// nearest pixel, at a larger k through the present's filter.
struct ScreenMismatch {
  int count;  // window pixels that differ
  int windowX, windowY;
  int logicalX, logicalY;  // the logical pixel the first one should show; -1 on a bar
  std::uint32_t shown, expected;
};
// False when there is no window that can be read back (no X11 window); the mismatch is then untouched.
bool ScreenCompareShown(const Surface& expected, ScreenMismatch& mismatch);
