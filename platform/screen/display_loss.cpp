#include "platform/screen/display_loss.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>

#include "platform/screen/display_loss_internal.h"

namespace {

void (*lossCallback)() = nullptr;

[[noreturn]] void EndForLoss(const char* what) {
  if (lossCallback != nullptr) lossCallback();
  std::fprintf(stderr, "tessaly: %s; the game ends\n", what);
  std::fflush(stderr);
  // Not exit(): the music's threads still run, and the library's state must not be torn down under them.
  _exit(1);
}

// The connection is gone: Xlib ends the process when this returns, so it never does.
int OnIoError(Display*) { EndForLoss("the connection to the display was lost"); }

// Any protocol error ended the process before as well (the default handler's exit); the window destroyed
// by another client is the one seen.
int OnProtocolError(Display*, XErrorEvent* error) {
  char text[128] = {};
  XGetErrorText(error->display, error->error_code, text, sizeof text);
  char what[192];
  std::snprintf(what, sizeof what, "the display refused a request (%s)", text);
  EndForLoss(what);
}

}  // namespace

void DisplayLossSetCallback(void (*onLoss)()) { lossCallback = onLoss; }

void DisplayLossWatchX11() {
  XSetIOErrorHandler(OnIoError);
  XSetErrorHandler(OnProtocolError);
}
