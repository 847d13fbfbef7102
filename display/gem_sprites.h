// The eight gem pictures, 75 x 75 each with white transparent (k times that at the device's compose scale
// k), loaded once from their files (GemFile).
#pragma once

#include "game/board.h"

class DisplayDevice;
class Surface;

class GemSprites {
 public:
  explicit GemSprites(DisplayDevice& device);
  GemSprites(const GemSprites&) = delete;
  GemSprites& operator=(const GemSprites&) = delete;

  // Scales the top-left 74 x 74 (at k: 74k x 74k) of the kind's picture onto the logical (left, top, width,
  // height), k times that on the back buffer, white left out. Nothing at all is drawn when that rectangle is empty or reaches
  // past the back buffer, or the kind is not 0..7.
  void Draw(int kind, int left, int top, int width, int height) const;
  // The same, only its part in the logical rows [rowTop, rowBottom) (a band of a frame drawn band by band).
  void DrawRows(int kind, int left, int top, int width, int height, int rowTop, int rowBottom) const;
  // The one way its pictures are freed (the destructor frees nothing; shutdown calls it in its order
  // before the delete). Frees all eight surfaces; the pointers are cleared so a second call does nothing.
  void Release();

  Surface* surfaces[GemKindCount];

 private:
  DisplayDevice* device;
};
