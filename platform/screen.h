// The visible screen: stands in for the display's primary surface. A 1024 x 768 frame is shown in one
// step, no wait for the vertical blank: only the parts that differ from the frame shown before reach the
// window, and after an expose, a resize, a focus return or a map the whole frame and its bars do.
// A test hook sees every frame.
#pragma once

#include "platform/surface.h"

// Shows frame (1024 x 768) in the window, when one is open; the hook, when set, sees it first.
void ScreenPresent(const Surface& frame);
// The same when the drawing since the last present touched only the touched rectangles (logical).
void ScreenPresentTouched(const Surface& frame, const SurfaceRect* touched, int count);
// Tests: called with every presented frame, window or not. Null removes it.
void ScreenSetPresentHook(void (*hook)(const Surface& frame));
