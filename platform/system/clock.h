// The game's millisecond clock and its sleeps over the system's monotonic clock: a 32-bit tick count
// that wraps. Every wait and every tick of the game goes through it, so that tests can run whole games
// in virtual time (platform/test_doors.h).
#pragma once

#include <cstdint>

// Milliseconds since the clock started, modulo 2^32; compare as unsigned differences.
std::uint32_t ClockTicks();
// One sleep of the given length; in virtual time it advances the count at once.
void ClockSleep(std::uint32_t milliseconds);
// One sleep until ClockTicks() reaches deadline (an unsigned difference below 2^31 ahead; none when it
// has passed): a single wake-up at the deadline's exact millisecond, where short sleeps in a loop woke
// about twice more a frame. In virtual time the count jumps there.
void ClockSleepUntil(std::uint32_t deadline);
