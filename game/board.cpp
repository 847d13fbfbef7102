#include "game/board.h"

#include "game/gem_random.h"

namespace {

constexpr int Index(int column, int row) { return row * BoardSize + column; }

// True when cell `index` is part of a run of three or more of its kind in its row
// or its column: counts its equal neighbours outward in each line.
bool InRun(const std::int32_t (&cells)[CellCount], int index) {
  const std::int32_t kind = cells[index];
  const int column = index % BoardSize, row = index / BoardSize;
  int across = 1;
  for (int c = column - 1; c >= 0 && cells[Index(c, row)] == kind; --c) ++across;
  for (int c = column + 1; c < BoardSize && cells[Index(c, row)] == kind; ++c) ++across;
  if (across >= 3) return true;
  int down = 1;
  for (int r = row - 1; r >= 0 && cells[Index(column, r)] == kind; --r) ++down;
  for (int r = row + 1; r < BoardSize && cells[Index(column, r)] == kind; ++r) ++down;
  return down >= 3;
}

}  // namespace

void Board::Clear() {
  for (auto& cell : cells) cell = 0;
}

void Board::MarkMatches(MatchMarks& marks) const {
  for (auto& flag : marks.flags) flag = 0;
  for (int row = 0; row < BoardSize; ++row) {
    for (int column = 1; column < BoardSize - 1; ++column) {
      const int centre = Index(column, row);
      if (cells[centre] == cells[centre - 1] && cells[centre] == cells[centre + 1]) {
        marks.flags[centre - 1] = marks.flags[centre] = marks.flags[centre + 1] = 1;
      }
    }
  }
  for (int row = 1; row < BoardSize - 1; ++row) {
    for (int column = 0; column < BoardSize; ++column) {
      const int centre = Index(column, row);
      if (cells[centre] == cells[centre - BoardSize] && cells[centre] == cells[centre + BoardSize]) {
        marks.flags[centre - BoardSize] = marks.flags[centre] = marks.flags[centre + BoardSize] = 1;
      }
    }
  }
}

std::int32_t Board::CountMatches() const {
  MatchMarks marks;
  MarkMatches(marks);
  std::int32_t count = 0;
  for (const auto flag : marks.flags) count += flag;
  return count;
}

bool Board::InLine(std::int32_t column, std::int32_t row) const { return InRun(cells, Index(column, row)); }

void Board::Swap(std::int32_t column1, std::int32_t row1, std::int32_t column2, std::int32_t row2) {
  const std::int32_t first = cells[Index(column1, row1)];
  cells[Index(column1, row1)] = cells[Index(column2, row2)];
  cells[Index(column2, row2)] = first;
}

// Answers whether any of the 180 trial exchanges of neighbours (rows first, then
// columns) leaves a match on the board, and leaves the board as it found it.
// Asking CountMatches after each trial costs about 50 us here; this gives the same
// answer in a few: a board that already holds a run keeps one through some trial
// (a run touches at most 10 of the 180 pairs), and on a board without runs a trial
// can only make a run through one of the two cells it moved.
bool Board::HasMove() {
  if (CountMatches() != 0) return true;
  for (int row = 0; row < BoardSize; ++row) {
    for (int column = 1; column < BoardSize; ++column) {
      Swap(column - 1, row, column, row);
      const bool made = InRun(cells, Index(column - 1, row)) || InRun(cells, Index(column, row));
      Swap(column - 1, row, column, row);
      if (made) return true;
    }
  }
  for (int row = 1; row < BoardSize; ++row) {
    for (int column = 0; column < BoardSize; ++column) {
      Swap(column, row - 1, column, row);
      const bool made = InRun(cells, Index(column, row - 1)) || InRun(cells, Index(column, row));
      Swap(column, row - 1, column, row);
      if (made) return true;
    }
  }
  return false;
}

void Board::CollapseAndRefill() {
  constexpr std::int32_t Empty = -1;
  MatchMarks marks;
  MarkMatches(marks);

  std::int32_t scratch[CellCount];
  for (auto& cell : scratch) cell = Empty;
  for (int column = 0; column < BoardSize; ++column) {
    int destination = BoardSize - 1;
    for (int row = BoardSize - 1; row >= 0; --row) {
      if (marks.flags[Index(column, row)] == 0) {
        scratch[Index(column, destination)] = cells[Index(column, row)];
        --destination;
      }
    }
  }

  GemRandomReseed();
  // New kinds are drawn in index order over the empty cells.
  for (int index = 0; index < CellCount; ++index) {
    cells[index] = scratch[index] == Empty ? GemRandomKind() : scratch[index];
  }
}

void Board::Generate() {
  GemRandomReseed();
  for (auto& cell : cells) cell = GemRandomKind();
  RemoveRuns();
}

void Board::RemoveRuns() {
  // Bump the centre of the first run found by one kind and scan again from the
  // top; a random fill holds few runs, so the restarts are cheap.
  bool bumped = true;
  while (bumped) {
    bumped = false;
    for (int index = 0; index < CellCount && !bumped; ++index) {
      const int column = index % BoardSize;
      const int row = index / BoardSize;
      const std::int32_t kind = cells[index];
      const bool horizontal = column >= 1 && column <= BoardSize - 2 && kind == cells[index - 1] && kind == cells[index + 1];
      const bool vertical =
          row >= 1 && row <= BoardSize - 2 && kind == cells[index - BoardSize] && kind == cells[index + BoardSize];
      if (horizontal || vertical) {
        cells[index] = (kind + 1) % GemKindCount;
        bumped = true;
      }
    }
  }
}
