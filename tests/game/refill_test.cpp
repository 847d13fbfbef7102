/*
 * Checks how a board removes its runs and fills the holes, down to which random draw lands in
 * which cell. The fixture makes the seed source return 1, so new kinds can be read from a fixed
 * table, and most boards are a run-free pattern with chosen runs laid on it. The source is
 * process-wide, so the fixture takes it out again after each test.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/support/test_boards.h"
#include "game/board.h"
#include "game/gem_random.h"

namespace {

// The generator's first ten draws after seeding with 1 are the well-known
// sequence of this classic generator; as kinds (mod 8) they read 1 3 6 4 1 4 6 6 2 0.
constexpr std::uint32_t SeedOneDraws[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
constexpr std::int32_t SeedOneKinds[] = {1, 3, 6, 4, 1, 4, 6, 6, 2, 0};

std::uint32_t SeedOne() { return 1; }

class Refill : public ::testing::Test {
 protected:
  void SetUp() override { GemRandomSetSeedSource(SeedOne); }
  void TearDown() override { GemRandomSetSeedSource(nullptr); }
};

TEST_F(Refill, GeneratorDrawsTheClassicSequence) {
  GemRandomSeed(1);
  for (const auto expected : SeedOneDraws) EXPECT_EQ(GemRandomDraw(), expected);
}

int At(const Board& board, int column, int row) { return board.cells[row * BoardSize + column]; }

// One column is followed through a collapse, each row naming the old row or the draw that its kind
// comes from.
struct CollapseCase {
  const char* name;
  const char* rows[BoardSize];  // the runs placed on the run-free board
  int column;                   // the column checked
  int fromRow[BoardSize];       // where each row's kind comes from, -k-1 for the k-th new draw
};

// New gems are drawn row by row across the board, not column by column. With rows 2 and 6 flagged
// in columns 0 to 2, row 0 takes draws 1 to 3 and row 1 draws 4 to 6, so column 1 gets the second
// and fifth, kinds 3 and 1. Below them the kept rows follow in their old order.
const CollapseCase collapseCases[] = {
    {"rows 7 to 9 flagged",
     {".", ".", ".", ".", ".", ".", ".", "...5", "...5", "...5"},
     3,
     {-1, -2, -3, 0, 1, 2, 3, 4, 5, 6}},
    {"rows 2 and 6 flagged",
     {".", ".", "555", ".", ".", ".", "555"},
     1,
     {-2, -5, 0, 1, 3, 4, 5, 7, 8, 9}},
    {"whole column flagged",
     {"5", "5", "5", "5", "5", "5", "5", "5", "5", "5"},
     0,
     {-1, -2, -3, -4, -5, -6, -7, -8, -9, -10}},
};

TEST_F(Refill, CollapseMovesKeptGemsDownAndDrawsNewOnesInIndexOrder) {
  for (const auto& c : collapseCases) {
    Board board = BoardFromRows(RunFreeBoard(), c.rows);
    const Board before = board;
    // Counted before the collapse, which removes these runs; a cell shared by two runs counts once
    // and needs one draw.
    const std::int32_t flagged = board.CountMatches();
    const std::uint64_t drawsBefore = GemRandomDrawCount();
    // Every case expects the sequence from its first draw without seeding here, because the refill
    // seeds itself from the source.
    board.CollapseAndRefill();
    EXPECT_EQ(GemRandomDrawCount() - drawsBefore, static_cast<std::uint64_t>(flagged)) << c.name;
    for (int row = 0; row < BoardSize; ++row) {
      const int from = c.fromRow[row];
      const int expected = from >= 0 ? At(before, c.column, from) : SeedOneKinds[-from - 1];
      EXPECT_EQ(At(board, c.column, row), expected) << c.name << ", row " << row;
    }
  }
}

TEST_F(Refill, BoardWithoutRunsKeepsEveryKind) {
  Board board = RunFreeBoard();
  const std::uint64_t drawsBefore = GemRandomDrawCount();
  board.CollapseAndRefill();
  EXPECT_TRUE(SameCells(board, RunFreeBoard()));
  EXPECT_EQ(GemRandomDrawCount(), drawsBefore);
}

struct RemovalCase {
  const char* name;
  const char* fill[BoardSize];
  const char* expected[BoardSize];
};

const RemovalCase removalCases[] = {
    {"three of kind 7 in a row: the middle wraps to 0", {".", ".", ".", ".", "...777"}, {".", ".", ".", ".", "...707"}},
    {"first four of row 0: column 1 is bumped", {"6666"}, {"6766"}},
    {"row end and next row start: no run, no change", {".", "........77", "7"}, {".", "........77", "7"}},
    {"vertical run: the centre is bumped", {".", "4", "4", "4"}, {".", "4", "5", "4"}},
};

// A centre has its own kind on both sides and goes up by one, 7 wrapping to 0. Each bump counts at
// once for the cells after it: in 6666 column 1 becomes 7, so column 2 no longer stands between
// equals and the result is 6766.
TEST_F(Refill, RunRemovalBumpsOnlyCentres) {
  for (const auto& c : removalCases) {
    Board board = BoardFromRows(RunFreeBoard(), c.fill);
    board.RemoveRuns();
    EXPECT_TRUE(SameCells(board, BoardFromRows(RunFreeBoard(), c.expected))) << c.name;
  }
}

std::uint32_t seedValue = 0;
std::uint32_t SeedValue() { return seedValue; }

TEST_F(Refill, GenerateLeavesNoRunAndKeepsTheCornersOfTheFill) {
  // Replaces the fixture's constant source, so that each round can choose its seed; TearDown
  // removes this one as well.
  GemRandomSetSeedSource(SeedValue);
  for (const std::uint32_t seed : {0u, 1u, 2u, 77u, 4242u, 123456789u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
    seedValue = seed;
    Board board;
    board.Generate();
    EXPECT_EQ(board.CountMatches(), 0) << "seed " << seed;
    for (const auto cell : board.cells) ASSERT_TRUE(cell >= 0 && cell < GemKindCount) << "seed " << seed;

    Board fill;
    // Replays the fill that Generate started from, by seeding alike and drawing the cells in the
    // same order.
    GemRandomSeed(seed);
    for (auto& cell : fill.cells) cell = GemRandomKind();
    // A corner lacks a neighbour on one side in both directions, so it is never the centre of a
    // run and keeps its drawn kind.
    for (const int corner : {0, 9, 90, 99}) EXPECT_EQ(board.cells[corner], fill.cells[corner]) << "seed " << seed;
  }
}

// Holds only because each Generate seeds afresh from the source; a generator running on would give
// the second board later draws.
TEST_F(Refill, SameSeedGivesTheSameBoard) {
  Board first, second;
  first.Generate();
  second.Generate();
  EXPECT_TRUE(SameCells(first, second));
}

}  // namespace
