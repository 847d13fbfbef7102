#include "game/game_state.h"

#include "game/board.h"
#include "game/gem_random.h"

namespace {

constexpr double DrainBase = 1.0;
constexpr float DrainPerLevel = 0.2f;  // single precision on purpose: 0.20000000298023224
constexpr std::uint32_t PointsFactor = 7;
constexpr std::uint32_t TimeFactor = 80;

// Score, gain and counts wrap modulo 2^32 rather than overflow: the arithmetic is
// done unsigned and converted back, which C++20 defines as modular.
constexpr std::uint32_t Unsigned(std::int32_t value) { return static_cast<std::uint32_t>(value); }
constexpr std::int32_t Signed(std::uint32_t value) { return static_cast<std::int32_t>(value); }

}  // namespace

void GameState::Tick() {
  if (timeBar >= TimeBarMax) {
    timeBar = TimeBarStart;
    ++level;
    regenerateRequested = 1;
  }
  const double drain = static_cast<double>(level) * static_cast<double>(DrainPerLevel) + DrainBase;
  timeBar = static_cast<float>(static_cast<double>(timeBar) - drain);
  if (timeBar < 0.0f) quitRequested = 1;
}

ClickSound GameState::ClickCell(Board& board, std::int32_t column, std::int32_t row) {
  if (selection.column == -1 || selection.row == -1) {
    selection = {column, row};
    return ClickSound::Beep;
  }
  const std::int32_t selectedColumn = selection.column;
  const std::int32_t selectedRow = selection.row;
  selection = {-1, -1};

  const bool besideInRow = (selectedColumn == column - 1 || selectedColumn == column + 1) && selectedRow == row;
  const bool besideInColumn = (selectedRow == row - 1 || selectedRow == row + 1) && selectedColumn == column;
  if (!besideInRow && !besideInColumn) return ClickSound::Zip;

  // Kept only for a line through one of its own cells: a line standing elsewhere (an exchange made
  // earlier in the same pump, whose gems vanish after it) keeps no exchange that makes none.
  board.Swap(selectedColumn, selectedRow, column, row);
  if (!board.InLine(selectedColumn, selectedRow) && !board.InLine(column, row)) {
    board.Swap(selectedColumn, selectedRow, column, row);
  }
  return ClickSound::Beep;
}

void GameState::DropSelection() { selection = {-1, -1}; }

void GameState::BeginCascade() {
  cascadeDepth = 0;
  cascadeCleared = 0;
}

void GameState::ScoreCascadeStep(std::int32_t matched) {
  cascadeCleared = Signed(Unsigned(cascadeCleared) + Unsigned(matched));
  cascadeDepth = Signed(Unsigned(cascadeDepth) + 1u);
  const std::uint32_t depthTimesCleared = Unsigned(cascadeDepth) * Unsigned(cascadeCleared);
  score = Signed(Unsigned(score) + level * depthTimesCleared * PointsFactor);
  const std::uint32_t gain = depthTimesCleared * TimeFactor;
  const double sum = static_cast<double>(gain) + static_cast<double>(timeBar);
  timeBar = sum < static_cast<double>(TimeBarMax) ? static_cast<float>(sum) : TimeBarMax;
}

void GameState::EndCascade() { clearedCount = Signed(Unsigned(clearedCount) + Unsigned(cascadeCleared)); }

namespace {

// Played out without drawing, the steps follow each other within a millisecond. Every refill seeds from
// the clock, so one seed for all of them refilled the same holes with the same kinds, and a cascade
// could run on for thousands of steps, its score wrapping below the one kept. Each refill here is seeded
// a step's length after the last, as the main loop's refill would be after its vanishing run.
std::uint32_t resolveSeed = 0;
std::uint32_t resolveStep = 0;

std::uint32_t NextResolveSeed() {
  resolveSeed += resolveStep;  // unsigned: wraps as the clock does
  return resolveSeed;
}

}  // namespace

void GameState::ResolveCascade(Board& board, std::uint32_t stepMilliseconds) {
  if (board.CountMatches() == 0) return;
  const SeedSource clock = GemRandomSeedSourceInUse();
  resolveSeed = clock();
  resolveStep = stepMilliseconds;
  GemRandomSetSeedSource(NextResolveSeed);
  for (std::int32_t matched; (matched = board.CountMatches()) != 0;) {
    ScoreCascadeStep(matched);
    board.CollapseAndRefill();
  }
  GemRandomSetSeedSource(clock);
  EndCascade();
}
