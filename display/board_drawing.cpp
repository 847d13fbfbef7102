#include "display/board_drawing.h"

#include "game/screen_layout.h"

void BoardDraw(const Board& board, int originX, int originY, const GemSprites& sprites) {
  for (int row = 0; row < BoardSize; ++row) {
    for (int column = 0; column < BoardSize; ++column) {
      sprites.Draw(board.cells[row * BoardSize + column], originX + CellSize * column, originY + CellSize * row,
                   CellSize, CellSize);
    }
  }
}

void BoardDrawVanishing(const Board& board, int originX, int originY, const GemSprites& sprites, int size) {
  MatchMarks marks;
  board.MarkMatches(marks);
  // Remainder dropped: size 74 stays flush with the cell's corner, size 1 lands at offset 37.
  const int offset = (CellSize - size) / 2;
  for (int row = 0; row < BoardSize; ++row) {
    for (int column = 0; column < BoardSize; ++column) {
      const int index = row * BoardSize + column;
      const int left = originX + CellSize * column;
      const int top = originY + CellSize * row;
      if (marks.flags[index] != 0) {
        sprites.Draw(board.cells[index], left + offset, top + offset, size, size);
      } else {
        sprites.Draw(board.cells[index], left, top, CellSize, CellSize);
      }
    }
  }
}

// Every conversion truncates toward zero, and the precisions are exactly these: the edge and the column
// positions keep the double product, the row shift is narrowed to float first. At step 60 that puts
// column 1 at 389 (124.999997 truncated) but row 1 at 134 (exactly 125.0f).
void BoardDrawZoomed(const Board& board, int originX, int originY, const GemSprites& sprites, unsigned step) {
  if (step == 0) return;
  const double q = 100.0 / step;
  const float s = static_cast<float>(q);
  const int edge = static_cast<int>(q * CellSize);
  for (int row = 0; row < BoardSize; ++row) {
    const float rowShift = static_cast<float>(CellSize * row * static_cast<double>(s));
    const int y = static_cast<int>(static_cast<double>(originY) + static_cast<double>(rowShift));
    for (int column = 0; column < BoardSize; ++column) {
      const int x = static_cast<int>(static_cast<double>(originX) + CellSize * column * static_cast<double>(s));
      sprites.Draw(board.cells[row * BoardSize + column], x, y, edge, edge);
    }
  }
}
