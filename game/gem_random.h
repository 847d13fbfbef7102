// The random source of new gems: the classic 32-bit linear congruential generator,
// used on every platform so that one seed gives the same board everywhere.
#pragma once

#include <cstdint>

// A millisecond counter that seeds the generator at every refill and new board.
// The default reads a steady standard-library clock; the game installs its own
// clock, and tests install a fixed value.
using SeedSource = std::uint32_t (*)();

void GemRandomSetSeedSource(SeedSource source);
// The seed source in use (the default one when none was installed).
SeedSource GemRandomSeedSourceInUse();
// Seeds the generator from the current seed source.
void GemRandomReseed();
void GemRandomSeed(std::uint32_t seed);
// One draw, 0..32767: state = state * 214013 + 2531011, draw = (state >> 16) & 0x7FFF.
std::uint32_t GemRandomDraw();
// A draw modulo the number of gem kinds.
std::int32_t GemRandomKind();
// How many draws were made since the program started; tests count refills with it.
std::uint64_t GemRandomDrawCount();
