/*
 * Opens a connection just to post one client message; if the display can't be opened, nothing is
 * sent.
 */
#include "tests/display/x11_close.h"

#include <X11/Xlib.h>

void SendWindowClose(const std::string& display, const std::string& window) {
  Display* x = XOpenDisplay(display.c_str());
  if (x == nullptr) return;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = std::stoul(window);
  event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // An empty mask delivers the event to the client that created the window.
  XSendEvent(x, event.xclient.window, False, NoEventMask, &event);
  // XSendEvent only queues the request; closing flushes it to the server.
  XCloseDisplay(x);
}
