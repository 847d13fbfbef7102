// The boards tests and benchmarks build by hand: a diagonal pattern, a base without runs, and rows
// written as text over a base.
#pragma once

#include <string_view>

#include "game/board.h"

// Cell (column, row) holds (column + row) mod `modulus`. With 8 (the default) there is no run and no
// exchange makes one: the worst case of the move search.
inline Board DiagonalBoard(int modulus = GemKindCount) {
  Board made;
  for (int row = 0; row < BoardSize; ++row)
    for (int column = 0; column < BoardSize; ++column) made.cells[row * BoardSize + column] = (column + row) % modulus;
  return made;
}

// A board with no run, using kinds 0..3 only: (column + 2 * row) mod 4. Tests
// place runs of kinds 4..7 on it, which can never join a cell of the base.
inline Board RunFreeBoard() {
  Board made;
  for (int row = 0; row < BoardSize; ++row)
    for (int column = 0; column < BoardSize; ++column) made.cells[row * BoardSize + column] = (column + 2 * row) % 4;
  return made;
}

// Rows given as text: '0'..'7' is a kind, '.' or a missing row keeps the base board's cells.
inline Board BoardFromRows(const Board& base, const char* const (&rows)[BoardSize]) {
  Board made = base;
  for (int row = 0; row < BoardSize; ++row) {
    if (rows[row] == nullptr) continue;  // rows left out of an initialiser
    const std::string_view text = rows[row];
    for (int column = 0; column < BoardSize && column < static_cast<int>(text.size()); ++column)
      if (text[column] != '.') made.cells[row * BoardSize + column] = text[column] - '0';
  }
  return made;
}

inline bool SameCells(const Board& a, const Board& b) {
  for (int i = 0; i < CellCount; ++i)
    if (a.cells[i] != b.cells[i]) return false;
  return true;
}
