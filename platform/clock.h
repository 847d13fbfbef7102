// The millisecond clock and sleeps: a 32-bit tick count that wraps, over SDL's timer.
// In virtual mode (tests) time stands still until a sleep, which advances it at once.
#pragma once

#include <cstdint>

// Milliseconds since the clock started, modulo 2^32; compare as unsigned differences.
std::uint32_t ClockTicks();
// Real mode: SDL_Delay (Delay(1) measured about 1.08 ms). Virtual mode: advances the count.
void ClockSleep(std::uint32_t milliseconds);

// Tests: from now on the clock reads `start` and moves only by sleeps and advances.
void ClockUseVirtual(std::uint32_t start);
void ClockUseReal();
bool ClockIsVirtual();
// Virtual mode only: moves the count forward without a sleep (the world's time passing).
void ClockAdvance(std::uint32_t milliseconds);
