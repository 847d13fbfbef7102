// The 10 x 10 board of gems: the match rule, exchanges, the move search, and the
// two operations that put new gems on it. Pure logic: its drawing is display/board_drawing.h.
#pragma once

#include <cstdint>

inline constexpr int BoardSize = 10;
inline constexpr int CellCount = BoardSize * BoardSize;
inline constexpr int GemKindCount = 8;

// A GemKind is a plain integer 0..7; kind n is drawn from GemFile(n) (game/game_files.h).
using GemKind = std::int32_t;

// One flag (0 or 1) per cell in the board's index order: set for every cell of a
// run of three or more in a row or a column.
struct MatchMarks {
  std::int32_t flags[CellCount];
};

// Exactly 100 cells in index order (row * 10 + column, row 0 at the top).
struct Board {
  std::int32_t cells[CellCount];

  void Clear();
  void MarkMatches(MatchMarks& marks) const;
  std::int32_t CountMatches() const;
  // Whether the cell is part of a run of three or more of its kind in its row or its column.
  bool InLine(std::int32_t column, std::int32_t row) const;
  void Swap(std::int32_t column1, std::int32_t row1, std::int32_t column2, std::int32_t row2);
  bool HasMove();
  void CollapseAndRefill();
  void Generate();
  // Step of Generate: bumps the centre of each run by one kind until none is left.
  void RemoveRuns();
};

static_assert(sizeof(Board) == CellCount * sizeof(std::int32_t), "a Board is its 100 cells and nothing else");
