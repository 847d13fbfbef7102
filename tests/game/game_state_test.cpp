#include <gtest/gtest.h>

#include <algorithm>

#include "game/board.h"
#include "game/game_state.h"
#include "game/gem_random.h"
#include "tests/support/board_moves.h"
#include "tests/support/test_boards.h"

namespace {

TEST(GameStateStart, HoldsTheStartValues) {
  const GameState state;
  EXPECT_EQ(state.level, 1u);
  EXPECT_EQ(state.score, 0);
  EXPECT_EQ(state.clearedCount, 0);
  EXPECT_EQ(state.timeBar, 5000.0f);
  EXPECT_EQ(state.regenerateRequested, 1);
  EXPECT_EQ(state.quitRequested, 0);
  EXPECT_EQ(state.selection.column, -1);
  EXPECT_EQ(state.selection.row, -1);
}

struct TickCase {
  const char* name;
  std::uint32_t level;
  float bar;
  std::uint32_t levelAfter;
  float barAfter;  // exact single-precision results
  int regenerate;
  int quit;
};

const TickCase tickCases[] = {
    {"level 1 from 5000", 1, 5000.0f, 1, 4998.7998046875f, 0, 0},
    {"full bar raises the level", 1, 10000.0f, 2, 4998.60009765625f, 1, 0},
    {"just under full only drains", 1, 9999.5f, 1, 9998.2998046875f, 0, 0},
    {"level 10 drains 3.0000000298", 10, 5000.0f, 10, 4997.0f, 0, 0},
    {"below zero ends the game", 1, 1.0f, 1, static_cast<float>(1.0 - 1.2000000029802322), 0, 1},
    // At level 32 the drain, 7.400000095367432, is itself a float, so it can reach 0 exactly.
    {"exactly zero does not end it", 32, 7.400000095367432f, 32, 0.0f, 0, 0},
};

TEST(GameStateTick, DrainsLevelsUpAndEnds) {
  for (const auto& c : tickCases) {
    GameState state;
    state.level = c.level;
    state.timeBar = c.bar;
    state.regenerateRequested = 0;
    state.Tick();
    EXPECT_EQ(state.level, c.levelAfter) << c.name;
    EXPECT_EQ(state.timeBar, c.barAfter) << c.name;
    EXPECT_EQ(state.regenerateRequested, c.regenerate) << c.name;
    EXPECT_EQ(state.quitRequested, c.quit) << c.name;
  }
}

// Row 5 reads 4 . 4 4 from column 3 with a 4 above the gap at (4, 4):
// exchanging (4, 5) with (4, 4) makes a run, (4, 5) with (5, 5) does not.
Board ClickBoard() { return BoardFromRows(RunFreeBoard(), {".", ".", ".", ".", "....4", "...4.44"}); }

struct ClickCase {
  const char* name;
  Selection selected;
  int column, row;
  ClickSound sound;
  Selection selectionAfter;
  bool exchanged;  // the two cells stand exchanged afterwards
};

const ClickCase clickCases[] = {
    {"nothing selected: selects", {-1, -1}, 4, 5, ClickSound::Beep, {4, 5}, false},
    {"the selected cell itself", {4, 5}, 4, 5, ClickSound::Zip, {-1, -1}, false},
    {"diagonal", {4, 5}, 5, 6, ClickSound::Zip, {-1, -1}, false},
    {"two to the right", {4, 5}, 6, 5, ClickSound::Zip, {-1, -1}, false},
    {"row end to next row start", {9, 3}, 0, 4, ClickSound::Zip, {-1, -1}, false},
    {"neighbour above, makes a run: kept", {4, 5}, 4, 4, ClickSound::Beep, {-1, -1}, true},
    {"neighbour right, no run: undone", {4, 5}, 5, 5, ClickSound::Beep, {-1, -1}, false},
};

TEST(GameStateClick, SelectsExchangesAndUndoes) {
  for (const auto& c : clickCases) {
    Board board = ClickBoard();
    ASSERT_EQ(board.CountMatches(), 0);
    GameState state;
    state.selection = c.selected;
    EXPECT_EQ(state.ClickCell(board, c.column, c.row), c.sound) << c.name;
    EXPECT_EQ(state.selection.column, c.selectionAfter.column) << c.name;
    EXPECT_EQ(state.selection.row, c.selectionAfter.row) << c.name;
    Board expected = ClickBoard();
    if (c.exchanged) expected.Swap(c.selected.column, c.selected.row, c.column, c.row);
    EXPECT_TRUE(SameCells(board, expected)) << c.name;
  }
}

// An exchange is kept only when it makes a line through one of its own two cells: a line standing
// elsewhere on the board (a first exchange's, made in the same pump, whose gems have not yet vanished)
// keeps no second exchange that makes none. Row 5 of ClickBoard reads 4 . 4 4 from column 3 with a 4
// above the gap; a line of 5s in row 0 stands, or not.
struct OwnLineCase {
  const char* name;
  const char* row0;  // row 0 over the base; "." keeps it
  Selection selected;
  int column, row;
  bool exchanged;
};

const OwnLineCase ownLineCases[] = {
    {"line through the clicked cell", ".", {4, 4}, 4, 5, true},
    {"line through the selected cell", ".", {4, 5}, 4, 4, true},
    {"own line while another stands", "555", {4, 5}, 4, 4, true},
    {"no own line while another stands: undone", "555", {4, 5}, 5, 5, false},
    {"no own line beside a standing one: undone", "5555", {3, 0}, 3, 1, false},
    {"no line at all: undone", ".", {4, 5}, 5, 5, false},
};

TEST(GameStateClick, KeepsOnlyAnExchangeThatMakesItsOwnLine) {
  for (const auto& c : ownLineCases) {
    const Board start = BoardFromRows(ClickBoard(), {c.row0});
    Board board = start;
    GameState state;
    state.selection = c.selected;
    EXPECT_EQ(state.ClickCell(board, c.column, c.row), ClickSound::Beep) << c.name;
    Board expected = start;
    if (c.exchanged) expected.Swap(c.selected.column, c.selected.row, c.column, c.row);
    EXPECT_TRUE(SameCells(board, expected)) << c.name;
  }
}

TEST(GameStateClick, RightClickDropsAnySelection) {
  GameState state;
  state.DropSelection();
  EXPECT_EQ(state.selection.column, -1);
  state.selection = {2, 3};
  state.DropSelection();
  EXPECT_EQ(state.selection.column, -1);
  EXPECT_EQ(state.selection.row, -1);
}

TEST(GameStateCascade, FrameWithoutMatchChangesNothing) {
  GameState state;
  state.BeginCascade();
  state.EndCascade();
  EXPECT_EQ(state.score, 0);
  EXPECT_EQ(state.clearedCount, 0);
  EXPECT_EQ(state.timeBar, 5000.0f);
}

TEST(GameStateCascade, StepsScoreByDepthAndClearedSoFar) {
  struct Case {
    const char* name;
    std::uint32_t level;
    std::int32_t steps[2];
    std::int32_t score;
    float bar;
    std::int32_t cleared;
  } const cases[] = {
      {"level 1, one step of 3", 1, {3, 0}, 21, 5240.0f, 3},
      {"level 2, steps of 3 then 4", 2, {3, 4}, 42 + 196, 5000.0f + 240.0f + 1120.0f, 7},
  };
  for (const auto& c : cases) {
    GameState state;
    state.level = c.level;
    state.BeginCascade();
    for (const auto matched : c.steps)
      if (matched != 0) state.ScoreCascadeStep(matched);
    EXPECT_EQ(state.clearedCount, 0) << c.name << ": counted before the cascade ended";
    state.EndCascade();
    EXPECT_EQ(state.score, c.score) << c.name;
    EXPECT_EQ(state.timeBar, c.bar) << c.name;
    EXPECT_EQ(state.clearedCount, c.cleared) << c.name;
  }
}

TEST(GameStateCascade, BarIsCappedAndTheNextTickLevelsUp) {
  GameState state;
  state.timeBar = 9900.0f;
  state.regenerateRequested = 0;
  state.BeginCascade();
  state.ScoreCascadeStep(3);
  EXPECT_EQ(state.timeBar, 10000.0f);
  state.Tick();
  EXPECT_EQ(state.level, 2u);
  EXPECT_EQ(state.regenerateRequested, 1);
}

TEST(GameStateCascade, ScoreAndGainWrapModulo2To32) {
  GameState state;
  state.score = 2147483647;  // INT32_MAX: the next points wrap to negative
  state.level = 1;
  state.BeginCascade();
  state.ScoreCascadeStep(3);
  EXPECT_EQ(state.score, static_cast<std::int32_t>(2147483647u + 21u));

  // depth 1 x 53687092 cleared x 80 = 2^32 + 64: the gain wraps to 64.
  GameState huge;
  huge.BeginCascade();
  huge.ScoreCascadeStep(53687092);
  EXPECT_EQ(huge.timeBar, 5064.0f);
}

}  // namespace

// A cascade played out without drawing (the display lost while gems vanish) runs its steps within one
// millisecond of the clock. Seeded alike, every refill filled the same holes with the same kinds, and on
// about one board in sixty the cascade went round a cycle: for thousands of steps until the clock moved,
// its score wrapping below the one kept, and for ever with the clock stopped (as here, where such a test
// never ended). Seeded a step's length apart, it ends as the main loop's would, its points counted.
namespace {
std::uint32_t stoppedAt = 0;
std::uint32_t StoppedClock() { return stoppedAt; }
}  // namespace

TEST(GameStateCascade, PlayedOutWithAStoppedClockItEndsAndScores) {
  GemRandomSetSeedSource(StoppedClock);
  int boards = 0;
  std::int32_t deepest = 0;
  for (std::uint32_t seed = 1; seed <= 400; ++seed) {
    GemRandomSeed(seed * 7919u);
    Board board;
    for (auto& cell : board.cells) cell = GemRandomKind();
    board.RemoveRuns();
    Move move;
    if (!FindMove(board, true, move, static_cast<int>(seed % CellCount))) continue;
    board.Swap(move.column, move.row, move.toColumn, move.toRow);
    stoppedAt = seed * 31u;  // the millisecond the display was lost in
    GameState state;
    state.BeginCascade();
    state.ResolveCascade(board, 750);
    ++boards;
    deepest = std::max(deepest, state.cascadeDepth);
    EXPECT_EQ(board.CountMatches(), 0) << "seed " << seed;
    EXPECT_GT(state.score, 0) << "seed " << seed << ": " << state.cascadeDepth << " steps";
    EXPECT_LT(state.cascadeDepth, 40) << "seed " << seed;
  }
  GemRandomSetSeedSource(nullptr);
  EXPECT_GT(boards, 300);
  EXPECT_GE(deepest, 2) << "no board cascaded: the refills were never tried";
}
