/*
 * Time is read from SDL or from a counter the caller moves; one flag decides which, for reads and
 * sleeps alike.
 */
#include "platform/clock.h"

#include <SDL.h>

namespace {

bool virtualMode = false;
std::uint32_t virtualTicks = 0;

}  // namespace

std::uint32_t ClockTicks() { return virtualMode ? virtualTicks : static_cast<std::uint32_t>(SDL_GetTicks()); }

void ClockSleep(std::uint32_t milliseconds) {
  if (virtualMode) {
    virtualTicks += milliseconds;  // unsigned: wraps at 2^32 like the real count
    return;
  }
  SDL_Delay(milliseconds);
}

void ClockUseVirtual(std::uint32_t start) {
  virtualMode = true;
  virtualTicks = start;
}

// The virtual count stays behind, unread until ClockUseVirtual sets it anew.
void ClockUseReal() { virtualMode = false; }

bool ClockIsVirtual() { return virtualMode; }

void ClockAdvance(std::uint32_t milliseconds) {
  if (virtualMode) virtualTicks += milliseconds;
}
