#include "display/board_drawing.h"

#include <algorithm>

#include "game/screen_layout.h"

SurfaceRect BoardCellRect(int originX, int originY, int index) {
  const int left = originX + CellSize * (index % BoardSize);
  const int top = originY + CellSize * (index / BoardSize);
  return SurfaceRect{left, top, left + CellSize, top + CellSize};
}

SurfaceRect BoardGemRect(int originX, int originY, int index, int side) {
  // Remainder dropped: size 74 stays flush with the cell's corner, size 1 lands at offset 37.
  const int offset = (CellSize - side) / 2;
  const SurfaceRect cell = BoardCellRect(originX, originY, index);
  return SurfaceRect{cell.left + offset, cell.top + offset, cell.left + offset + side, cell.top + offset + side};
}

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
  for (int index = 0; index < CellCount; ++index) {
    const SurfaceRect gem = BoardGemRect(originX, originY, index, marks.flags[index] != 0 ? size : CellSize);
    sprites.Draw(board.cells[index], gem.left, gem.top, gem.right - gem.left, gem.bottom - gem.top);
  }
}

// Every conversion truncates toward zero, and the precisions are exactly these: the edge and the column
// positions keep the double product, the row shift is narrowed to float first. At step 60 that puts
// column 1 at 389 (124.999997 truncated) but row 1 at 134 (exactly 125.0f).
SurfaceRect BoardZoomedGemRect(int originX, int originY, int index, unsigned step) {
  const double q = 100.0 / step;
  const float s = static_cast<float>(q);
  const int edge = static_cast<int>(q * CellSize);
  const int row = index / BoardSize;
  const int column = index % BoardSize;
  const float rowShift = static_cast<float>(CellSize * row * static_cast<double>(s));
  const int y = static_cast<int>(static_cast<double>(originY) + static_cast<double>(rowShift));
  const int x = static_cast<int>(static_cast<double>(originX) + CellSize * column * static_cast<double>(s));
  return SurfaceRect{x, y, x + edge, y + edge};
}

void BoardDrawZoomed(const Board& board, int originX, int originY, const GemSprites& sprites, unsigned step) {
  if (step == 0) return;
  for (int index = 0; index < CellCount; ++index) {
    const SurfaceRect gem = BoardZoomedGemRect(originX, originY, index, step);
    sprites.Draw(board.cells[index], gem.left, gem.top, gem.right - gem.left, gem.bottom - gem.top);
  }
}

SurfaceRect BoardZoomedBox(int originX, int originY, unsigned step) {
  SurfaceRect box{originX, originY, originX, originY};
  if (step == 0) return box;
  for (int index = 0; index < CellCount; ++index) {
    // The sprites' rule: a gem reaching past the logical screen is not drawn.
    const SurfaceRect gem = BoardZoomedGemRect(originX, originY, index, step);
    if (!SurfaceRectInside(gem, ScreenWidth, ScreenHeight)) continue;
    box = box.right == box.left ? gem
                                : SurfaceRect{std::min(box.left, gem.left), std::min(box.top, gem.top),
                                              std::max(box.right, gem.right), std::max(box.bottom, gem.bottom)};
  }
  return box;
}
