// The visible screen: the 1024 x 768 logical screen drawn at the window's own resolution, straight into
// the window's surface, letterboxed by one rule (geometry/screen_scale.h). A present sends only the
// rectangles the drawing says it touched (logical, mapped by the rule), in one step, no wait for the
// vertical blank; after an expose, a focus return or a map the whole window does. A resized window is
// drawn again for its new size: the screen says so once (ScreenTakeResize).
#pragma once

#include "geometry/screen_scale.h"
#include "platform/screen/surface.h"

// The back buffer: with a window, a view over the picture area of the window's own surface (what the
// display server is sent from), its scale in `scale`; null when the window is too small to show a
// picture or has no surface. Without a window, a black surface of its own at `scale` (1 when not given
// otherwise). Freed only with ScreenFreeBackBuffer, and before the next is made.
Surface* ScreenMakeBackBuffer(ScreenScale& scale);
void ScreenFreeBackBuffer(Surface* frame);
// True once after the window changed size: the back buffer is to be made again (and the pictures
// resampled when the scale changed) and the frame drawn whole. Until then nothing is sent.
bool ScreenTakeResize();
// The letterbox scale for a window of width x height pixels (what the window will show at that size);
// 1 for one too small to show a picture.
ScreenScale ScreenScaleFor(int width, int height);
// Shows frame (the back buffer) when the drawing since the last present touched only the touched
// rectangles (logical); none: nothing is sent (the seam still sees the frame).
void ScreenPresentTouched(const Surface& frame, const SurfaceRect* touched, int count);
// Takes what the system holds for the window (input waits in the queue) and, only when the window lost
// what it showed (an expose, a return from a minimise), sends the whole frame again. For a screen that
// stands still while the game reads no input; a resize is left to ScreenTakeResize.
void ScreenRepaintExposed(const Surface& frame);
