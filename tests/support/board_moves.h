// Exchanges of neighbours on a board, found the plain way: every pair, then a
// count of the whole board. Tests use it to play a move and to check the search.
#pragma once

#include <utility>

#include "game/board.h"

struct Move {
  int column, row, toColumn, toRow;
};

// The first exchange, row by row, that makes a match (makesMatch) or that
// changes the board without making one; false when there is none.
inline bool FindMove(const Board& on, bool makesMatch, Move& move) {
  for (int row = 0; row < BoardSize; ++row)
    for (int column = 0; column < BoardSize; ++column)
      for (const auto& [toColumn, toRow] : {std::pair{column + 1, row}, std::pair{column, row + 1}}) {
        if (toColumn >= BoardSize || toRow >= BoardSize) continue;
        if (on.cells[row * BoardSize + column] == on.cells[toRow * BoardSize + toColumn]) continue;
        Board trial = on;
        trial.Swap(column, row, toColumn, toRow);
        if ((trial.CountMatches() != 0) != makesMatch) continue;
        move = {column, row, toColumn, toRow};
        return true;
      }
  return false;
}
