// Small boards for the rule tests, written as ten rows of ten kinds.
#pragma once

#include <string_view>

#include "game/board.h"

// A board with no run, using kinds 0..3 only: (column + 2 * row) mod 4. Tests
// place runs of kinds 4..7 on it, which can never join a cell of the base.
inline Board RunFreeBoard() {
  Board board;
  for (int row = 0; row < BoardSize; ++row)
    for (int column = 0; column < BoardSize; ++column) board.cells[row * BoardSize + column] = (column + 2 * row) % 4;
  return board;
}

// Rows given as text: '0'..'7' is a kind, '.' or a missing row keeps the base board's cells.
inline Board BoardFromRows(const Board& base, const char* const (&rows)[BoardSize]) {
  Board board = base;
  for (int row = 0; row < BoardSize; ++row) {
    if (rows[row] == nullptr) continue;  // rows left out of an initialiser
    const std::string_view text = rows[row];
    for (int column = 0; column < BoardSize && column < static_cast<int>(text.size()); ++column)
      if (text[column] != '.') board.cells[row * BoardSize + column] = text[column] - '0';
  }
  return board;
}

inline bool SameCells(const Board& a, const Board& b) {
  for (int i = 0; i < CellCount; ++i)
    if (a.cells[i] != b.cells[i]) return false;
  return true;
}
