// The visible screen: stands in for the display's primary surface. A 1024 x 768 frame is shown in one
// step (one texture upload and one copy, no wait for the vertical blank); a test hook sees every frame.
#pragma once

class Surface;

// Shows frame (1024 x 768) in the window, when one is open; the hook, when set, sees it first.
void ScreenPresent(const Surface& frame);
// Tests: called with every presented frame, window or not. Null removes it.
void ScreenSetPresentHook(void (*hook)(const Surface& frame));
