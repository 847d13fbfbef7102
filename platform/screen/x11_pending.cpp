#include <cstdint>

#include "platform/screen/x11_pending_internal.h"
#include "platform/screen/x11_window_internal.h"
#include "platform/system/clock.h"

namespace {

// SDL's pump does timed work of its own (a focus change it answers 200 ms late, the screen saver kept
// off every 30 s): a pump at least this often keeps all of it.
constexpr std::uint32_t X11PumpAtLeastEvery = 100;

Display* display = nullptr;  // SDL's, used from the game's thread only, as SDL uses it
std::uint32_t lastPump = 0;

}  // namespace

void X11PendingWatch(SDL_Window* window) {
  ::Window xWindow = 0;
  if (!X11WindowOf(window, display, xWindow)) display = nullptr;
  lastPump = ClockTicks() - X11PumpAtLeastEvery;  // the first pump is never skipped
}

void X11PendingStop() { display = nullptr; }

bool X11PendingWantsPump() {
  if (display == nullptr || ClockTicks() - lastPump >= X11PumpAtLeastEvery) return true;  // unsigned: wraps
  // Events Xlib already holds (read while a present waited for its reply) count, and what the socket
  // holds is read once, without blocking; a lost connection ends the game through Xlib's handler, as
  // SDL's pump would.
  return XEventsQueued(display, QueuedAfterReading) > 0;
}

void X11PendingPumped() { lastPump = ClockTicks(); }
