// The window manager's close of a window (WM_DELETE_WINDOW, as a close button sends it), for a display
// with no window manager; apart, as Xlib's names clash with the game's.
#pragma once

#include <string>

// window: the id as xdotool prints it (decimal).
void SendWindowClose(const std::string& display, const std::string& window);
