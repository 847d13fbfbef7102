// Many frames of random play, run the way the main loop runs them, checking the
// invariants of the rules after every step.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "tests/support/test_boards.h"
#include "game/board.h"
#include "game/game_state.h"
#include "game/gem_random.h"
#include "tests/support/board_moves.h"

namespace {

std::uint32_t fakeMilliseconds = 0;
std::uint32_t FakeClock() { return fakeMilliseconds += 37; }

void ExpectCellsAreKinds(const Board& board, int frame) {
  for (const auto cell : board.cells) ASSERT_TRUE(cell >= 0 && cell < GemKindCount) << "frame " << frame;
}

class GameSoak : public ::testing::Test {
 protected:
  void SetUp() override { GemRandomSetSeedSource(FakeClock); }
  void TearDown() override { GemRandomSetSeedSource(nullptr); }
};

TEST_F(GameSoak, RandomPlayKeepsTheInvariants) {
  std::mt19937 random(20261218);
  Board board;
  board.Clear();
  GameState state;
  std::int64_t lastScore = 0;
  int regenerations = 0, cascadeSteps = 0;

  for (int frame = 0; frame < 20000; ++frame) {
    // Start of frame: regeneration rule.
    Board beforeSearch = board;
    const bool hasMove = board.HasMove();
    ASSERT_TRUE(SameCells(board, beforeSearch)) << "HasMove changed the board, frame " << frame;
    if (!hasMove || state.regenerateRequested != 0 || random() % 500 == 0) {
      state.regenerateRequested = 0;
      board.Generate();
      ++regenerations;
    }
    ASSERT_EQ(board.CountMatches(), 0) << "a run stands at the start of frame " << frame;
    ExpectCellsAreKinds(board, frame);

    // Input: every other frame a move that makes a match, as a player would find
    // it; otherwise a few random clicks, mostly on neighbours of the selection.
    Move move;
    if (random() % 2 == 0 && FindMove(board, true, move, static_cast<int>(random() % CellCount))) {
      state.DropSelection();
      state.ClickCell(board, move.column, move.row);
      state.ClickCell(board, move.toColumn, move.toRow);
    }
    const int clicks = static_cast<int>(random() % 3);
    for (int i = 0; i < clicks; ++i) {
      std::int32_t column = static_cast<std::int32_t>(random() % BoardSize);
      std::int32_t row = static_cast<std::int32_t>(random() % BoardSize);
      if (state.selection.column != -1 && random() % 4 != 0) {
        column = state.selection.column;
        row = state.selection.row;
        if (random() % 2 == 0) column += column < BoardSize - 1 ? 1 : -1;
        else row += row < BoardSize - 1 ? 1 : -1;
      }
      state.ClickCell(board, column, row);
      if (random() % 20 == 0) state.DropSelection();
    }
    state.Tick();
    if (state.quitRequested != 0) {  // keep playing: a fresh bar, the score goes on
      state.quitRequested = 0;
      state.timeBar = TimeBarStart;
    }

    // Cascade, run to the end.
    state.BeginCascade();
    for (std::int32_t matched = board.CountMatches(); matched != 0; matched = board.CountMatches()) {
      ASSERT_GE(matched, 3) << "frame " << frame;
      state.ScoreCascadeStep(matched);
      board.CollapseAndRefill();
      ExpectCellsAreKinds(board, frame);
      ++cascadeSteps;
    }
    state.EndCascade();
    ASSERT_GE(state.score, lastScore) << "score fell at frame " << frame;
    ASSERT_LE(state.timeBar, TimeBarMax) << "frame " << frame;
    lastScore = state.score;
  }
  EXPECT_GT(cascadeSteps, 1000) << "the soak made too few matches to mean anything";
  EXPECT_GT(regenerations, 10);
  EXPECT_GT(state.level, 1u) << "no level-up in the whole soak";
}

}  // namespace
