// The visible screen: a 1024 x 768 frame is shown in one step, no wait for the vertical blank. Only the
// parts that differ from the frame shown before reach the window; after an expose, a resize, a focus
// return or a map the whole frame and its bars do.
#pragma once

#include "platform/screen/surface.h"

// Shows frame (1024 x 768) in the window, when one is open.
void ScreenPresent(const Surface& frame);
// The same when the drawing since the last present touched only the touched rectangles (logical).
void ScreenPresentTouched(const Surface& frame, const SurfaceRect* touched, int count);
// Takes what the system holds for the window (input waits in the queue) and, only when the window lost
// what it showed (an expose, a resize, a return from a minimise), shows the whole frame again. For a
// screen that stands still while the game reads no input.
void ScreenRepaintExposed(const Surface& frame);
