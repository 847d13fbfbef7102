// What changed on the logical screen since the last present: the frame is compared with a copy of the
// last one, tile by tile, only inside the rectangles the drawing may have touched, and the changed
// tiles come back merged into few rectangles.
#pragma once

#include <cstdint>

#include "platform/screen/surface.h"
#include "platform/screen/window.h"

inline constexpr int ChangeTileWidth = 64;
inline constexpr int ChangeTileHeight = 16;
inline constexpr int ChangeColumns = ScreenWidth / ChangeTileWidth;
inline constexpr int ChangeRows = ScreenHeight / ChangeTileHeight;
inline constexpr int ChangeRectCapacity = ChangeColumns * ChangeRows;

class FrameChanges {
 public:
  // The copy becomes frame, all of it (a whole present).
  void TakeWhole(const Surface& frame);
  // Compares frame with the copy inside touched (logical, clipped to the screen), updates the copy and
  // writes the changed areas to changed; returns how many (0: nothing to present).
  int Find(const Surface& frame, const SurfaceRect* touched, int touchedCount, SurfaceRect* changed);

 private:
  std::uint32_t last[ScreenHeight][ScreenWidth];
  std::uint8_t marks[ChangeRows][ChangeColumns];
};
