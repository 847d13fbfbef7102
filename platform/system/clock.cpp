#include "platform/system/clock.h"

#include <SDL.h>

#include "platform/test_doors_internal.h"

std::uint32_t ClockTicks() {
  return testDoors.clockVirtual != 0 ? testDoors.clockTicks : static_cast<std::uint32_t>(SDL_GetTicks());
}

void ClockSleep(std::uint32_t milliseconds) {
  if (testDoors.clockVirtual != 0) {
    testDoors.clockTicks += milliseconds;  // unsigned: wraps at 2^32 like the real count
    return;
  }
  SDL_Delay(milliseconds);
}
