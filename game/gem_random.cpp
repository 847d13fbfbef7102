/*
 * One state word drives every draw: seeding overwrites it and each draw steps it, so the same seed
 * gives the same sequence of kinds.
 */
#include "game/gem_random.h"

#include <chrono>

#include "game/board.h"

namespace {

std::uint32_t SteadyMilliseconds() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

SeedSource seedSource = SteadyMilliseconds;
std::uint32_t state = 1;
std::uint64_t drawCount = 0;

}  // namespace

void GemRandomSetSeedSource(SeedSource source) { seedSource = source != nullptr ? source : SteadyMilliseconds; }

SeedSource GemRandomSeedSourceInUse() { return seedSource; }

void GemRandomReseed() { GemRandomSeed(seedSource()); }

void GemRandomSeed(std::uint32_t seed) { state = seed; }

std::uint32_t GemRandomDraw() {
  // From state 1 the new state is 2745024, whose upper bits give the draw 41 and so kind 41 % 8 =
  // 1.
  state = state * 214013u + 2531011u;  // unsigned: wraps modulo 2^32 by definition
  ++drawCount;
  return (state >> 16) & 0x7FFFu;
}

std::int32_t GemRandomKind() { return static_cast<std::int32_t>(GemRandomDraw() % GemKindCount); }

std::uint64_t GemRandomDrawCount() { return drawCount; }
