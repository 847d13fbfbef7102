/*
 * Compares a frame with a stored copy and refreshes the copy in the same pass, so the next
 * comparison starts from there. Find first marks the tiles under the touched rectangles, then
 * joins the changed ones. A difference outside those tiles stays unreported until a later call
 * covers it.
 */
#include <algorithm>
#include <cstring>

#include "platform/screen/frame_changes_internal.h"

void FrameChanges::TakeWhole(const Surface& frame) {
  for (int y = 0; y < ScreenHeight; ++y) std::memcpy(last[y], frame.Row(y), sizeof last[y]);
}

int FrameChanges::Find(const Surface& frame, const SurfaceRect* touched, int touchedCount, SurfaceRect* changed) {
  std::memset(marks, 0, sizeof marks);
  constexpr std::size_t TileBytes = ChangeTileWidth * 4;
  for (int i = 0; i < touchedCount; ++i) {
    // Edges round outwards to whole tiles: left 70 and right 130 give 1 and (130 + 63) / 64 = 3,
    // so columns 1 and 2.
    const int left = std::max(touched[i].left, 0) / ChangeTileWidth;
    const int top = std::max(touched[i].top, 0) / ChangeTileHeight;
    const int right = (std::min(touched[i].right, ScreenWidth) + ChangeTileWidth - 1) / ChangeTileWidth;
    const int bottom = (std::min(touched[i].bottom, ScreenHeight) + ChangeTileHeight - 1) / ChangeTileHeight;
    for (int row = top; row < bottom; ++row) {
      for (int column = left; column < right; ++column) {
        // Rectangles may overlap. The copy already matches by the second visit, so looking again
        // would turn a 1 into 2 and lose the change.
        if (marks[row][column] != 0) continue;
        const int x = column * ChangeTileWidth;
        bool differs = false;
        for (int y = row * ChangeTileHeight; y < (row + 1) * ChangeTileHeight; ++y) {
          const std::uint32_t* now = frame.Row(y) + x;
          // Rows above the first difference already match; from there down they are copied without
          // comparing.
          if (!differs && std::memcmp(now, last[y] + x, TileBytes) == 0) continue;
          differs = true;
          std::memcpy(last[y] + x, now, TileBytes);
        }
        marks[row][column] = differs ? 1 : 2;  // 2: looked at, unchanged
      }
    }
  }
  // Runs of changed tiles along each tile row; a run just below one of the same span extends it.
  int count = 0;
  for (int row = 0; row < ChangeRows; ++row) {
    for (int column = 0; column < ChangeColumns;) {
      if (marks[row][column] != 1) {
        ++column;
        continue;
      }
      const int start = column;
      while (column < ChangeColumns && marks[row][column] == 1) ++column;
      const SurfaceRect run{start * ChangeTileWidth, row * ChangeTileHeight, column * ChangeTileWidth,
                            (row + 1) * ChangeTileHeight};
      bool extended = false;
      for (int k = 0; k < count && !extended; ++k) {
        SurfaceRect& above = changed[k];
        if (above.bottom == run.top && above.left == run.left && above.right == run.right) {
          above.bottom = run.bottom;
          extended = true;
        }
      }
      // Each rectangle holds at least one changed tile of its own, so count stays within
      // ChangeRectCapacity.
      if (!extended) changed[count++] = run;
    }
  }
  return count;
}
