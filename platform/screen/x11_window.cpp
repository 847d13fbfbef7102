/*
 * Asks SDL for a window's native handles and accepts only X11's; the early false leaves both
 * outputs untouched.
 */
#include <SDL_syswm.h>

#include "platform/screen/x11_window_internal.h"

bool X11WindowOf(SDL_Window* window, Display*& display, ::Window& xWindow) {
  SDL_SysWMinfo info;
  // SDL_GetWindowWMInfo fails unless the version is filled in first.
  SDL_VERSION(&info.version);
  if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return false;
  }
  display = info.info.x11.display;
  xWindow = info.info.x11.window;
  return display != nullptr;
}
