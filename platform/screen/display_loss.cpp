#include "platform/screen/display_loss.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/screen/display_loss_internal.h"
#include "platform/system/outside_wait_internal.h"
#include "platform/system/process_internal.h"

namespace {

// Set from the game's thread, taken by whichever end comes first: the loss, the watch or the results.
std::atomic<void (*)()> lossCallback{nullptr};

[[noreturn]] void EndForLoss(const char* what) {
  if (void (*keep)() = lossCallback.exchange(nullptr)) keep();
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

// A frame loop stuck in a call to a frozen X server never takes the close request: after an end signal,
// the game has this long to keep the score itself (the results screen clears the callback). A zoom of the
// board, the longest a frame runs, takes about 2.5 s.
constexpr auto AnswerBound = std::chrono::seconds(6);
// A second end signal is the player insisting: a frame loop that answers keeps the score within a frame
// of the first one (the animations stop at an end signal), one stuck in a call never does.
constexpr auto InsistedBound = std::chrono::milliseconds(500);

void WatchEndSignals() {
  for (;;) {
    ProcessAwaitEndSignal();
    auto deadline = std::chrono::steady_clock::now() + AnswerBound;
    while (lossCallback.load() != nullptr && std::chrono::steady_clock::now() < deadline) {
      if (ProcessTakeEndSignal()) deadline = std::min(deadline, std::chrono::steady_clock::now() + InsistedBound);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (lossCallback.load() == nullptr) continue;
    EndForLoss(SoundServerCallUnderWay() ? "the sound server does not answer" : "the display does not answer");
  }
}

}  // namespace

void DisplayLossSetCallback(void (*onLoss)()) { lossCallback.store(onLoss); }

void DisplayLossWatchEndSignals() {
  // One thread for the process, made with the first window; it sleeps on a semaphore.
  static const bool started = [] {
    std::thread(WatchEndSignals).detach();
    return true;
  }();
  static_cast<void>(started);
}

void DisplayLossWatchX11() {
  XSetIOErrorHandler(OnIoError);
  XSetErrorHandler(OnProtocolError);
}
