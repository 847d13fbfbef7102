#include <gtest/gtest.h>

#include <random>

#include "game/board.h"
#include "tests/support/board_moves.h"
#include "tests/support/test_boards.h"

namespace {

struct MatchCase {
  const char* name;
  const char* rows[BoardSize];
  int expected;
};

const MatchCase matchCases[] = {
    {"no run", {}, 0},
    {"four in columns 2 to 5", {"..4444"}, 4},
    {"whole row", {"5555555555"}, 10},
    {"whole column", {"6", "6", "6", "6", "6", "6", "6", "6", "6", "6"}, 10},
    {"L sharing its corner", {"777", "7", "7"}, 5},
    {"cross at the centres", {".", "..4", ".444", "..4"}, 5},
    {"no wrap from row end to next row", {"........55", "5"}, 0},
    {"no wrap from column bottom to top", {"6", ".", ".", ".", ".", ".", ".", ".", "6", "6"}, 0},
    {"two separate runs", {"444", ".", ".", ".", "......555"}, 6},
};

TEST(BoardMatchRule, CountsTheCellsOfEveryRun) {
  for (const auto& c : matchCases) {
    const Board board = BoardFromRows(RunFreeBoard(), c.rows);
    EXPECT_EQ(board.CountMatches(), c.expected) << c.name;
  }
}

TEST(BoardMatchRule, MarksExactlyTheRunCells) {
  const Board board = BoardFromRows(RunFreeBoard(), {"777", "7", "7"});
  MatchMarks marks;
  board.MarkMatches(marks);
  for (int i = 0; i < CellCount; ++i) {
    const bool inL = i == 0 || i == 1 || i == 2 || i == 10 || i == 20;
    EXPECT_EQ(marks.flags[i], inL ? 1 : 0) << "cell " << i;
  }
}

TEST(BoardMatchRule, ClearedBoardIsAllKindZeroAndAllMatched) {
  Board board = DiagonalBoard(3);
  board.Clear();
  for (const auto cell : board.cells) EXPECT_EQ(cell, 0);
  EXPECT_EQ(board.CountMatches(), 100);
  EXPECT_TRUE(board.HasMove());
}

TEST(BoardHasMove, DiagonalPatterns) {
  struct {
    const char* name;
    int modulus;
    bool hasMove;
  } const cases[] = {{"(column + row) mod 8", 8, false}, {"(column + row) mod 2", 2, true}};
  for (const auto& c : cases) {
    Board board = DiagonalBoard(c.modulus);
    const Board before = board;
    EXPECT_EQ(board.CountMatches(), 0) << c.name;
    EXPECT_EQ(board.HasMove(), c.hasMove) << c.name;
    EXPECT_TRUE(SameCells(board, before)) << c.name << ": HasMove changed the board";
  }
}

TEST(BoardHasMove, FindsAVerticalOnlyMove) {
  // Column 0 reads 4, 4, 5, 4 from the top on a board without moves: only the
  // vertical exchange of rows 2 and 3 of that column makes a match.
  Board board = BoardFromRows(DiagonalBoard(8), {"4", "4", "5", "4"});
  ASSERT_EQ(board.CountMatches(), 0);
  EXPECT_TRUE(board.HasMove());
}

// The answer of the full search: every trial exchange, then a count of the whole
// board. An exchange of equal kinds changes nothing, so it can only leave a match
// standing on a board that already holds one.
bool HasMoveByFullSearch(const Board& board) {
  Move move;
  return board.CountMatches() != 0 || FindMove(board, true, move);
}

TEST(BoardHasMove, AgreesWithTheFullSearchOnManyBoards) {
  std::mt19937 random(7);
  int withMove = 0, withoutMove = 0;
  for (int n = 0; n < 3000; ++n) {
    // Few-kind random fills hold runs; the no-move diagonal with a few cells
    // changed sits right at the edge between move and no move.
    Board board = DiagonalBoard(8);
    if (n % 3 == 0) {
      for (auto& cell : board.cells) cell = static_cast<std::int32_t>(random() % 3);
    } else {
      for (int k = 0; k < n % 4 + 1; ++k) board.cells[random() % CellCount] = static_cast<std::int32_t>(random() % 8);
    }
    const Board before = board;
    const bool expected = HasMoveByFullSearch(board);
    ASSERT_EQ(board.HasMove(), expected) << "board " << n;
    ASSERT_TRUE(SameCells(board, before)) << "board " << n;
    (expected ? withMove : withoutMove)++;
  }
  EXPECT_GT(withMove, 100);
  EXPECT_GT(withoutMove, 100);
}

TEST(BoardSwap, SelfIsIdentityAndTwiceRestores) {
  Board board = RunFreeBoard();
  const Board before = board;
  board.Swap(3, 4, 3, 4);
  EXPECT_TRUE(SameCells(board, before));
  board.Swap(2, 7, 3, 7);
  EXPECT_EQ(board.cells[72], before.cells[73]);
  EXPECT_EQ(board.cells[73], before.cells[72]);
  board.Swap(2, 7, 3, 7);
  EXPECT_TRUE(SameCells(board, before));
}

}  // namespace
