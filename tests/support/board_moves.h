// Exchanges of neighbours on a board, found the plain way: every pair, then a
// count of the whole board. Tests use it to play a move and to check the search.
#pragma once

#include <utility>

#include "game/board.h"

struct Move {
  int column, row, toColumn, toRow;
};

// The first exchange, row by row from cell `start` on (and round again), that
// makes a match (makesMatch) or that changes the board without making one; false
// when there is none.
inline bool FindMove(const Board& on, bool makesMatch, Move& move, int start = 0) {
  for (int k = 0; k < CellCount; ++k) {
    const int cell = (start + k) % CellCount;
    const int column = cell % BoardSize, row = cell / BoardSize;
    for (const auto& [toColumn, toRow] : {std::pair{column + 1, row}, std::pair{column, row + 1}}) {
      if (toColumn >= BoardSize || toRow >= BoardSize) continue;
      if (on.cells[row * BoardSize + column] == on.cells[toRow * BoardSize + toColumn]) continue;
      Board trial = on;
      trial.Swap(column, row, toColumn, toRow);
      if ((trial.CountMatches() != 0) != makesMatch) continue;
      move = {column, row, toColumn, toRow};
      return true;
    }
  }
  return false;
}
