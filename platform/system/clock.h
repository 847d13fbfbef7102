// The game's millisecond clock and its sleeps over SDL's timer: a 32-bit tick count that wraps. Every
// wait and every tick of the game goes through it, so that tests can run whole games in virtual time
// (platform/test_doors.h).
#pragma once

#include <cstdint>

// Milliseconds since the clock started, modulo 2^32; compare as unsigned differences.
std::uint32_t ClockTicks();
// SDL_Delay (Delay(1) measured about 1.08 ms); in virtual time it advances the count at once.
void ClockSleep(std::uint32_t milliseconds);
