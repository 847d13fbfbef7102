// platform/ only: SDL's own X11 connection and window, for the parts that speak to the X server
// themselves (the read-back, the pending-input check).
#pragma once

#include <SDL.h>
#include <X11/Xlib.h>

// True, with window's display and X window, when window stands on X11.
bool X11WindowOf(SDL_Window* window, Display*& display, ::Window& xWindow);
