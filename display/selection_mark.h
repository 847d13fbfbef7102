// The 77 x 77 logical frame drawn around the selected cell, white transparent, made once for the
// device's scale from its file (GameFile::Mark).
#pragma once

#include "geometry/screen_scale.h"

class DisplayDevice;
class Surface;

class SelectionMark {
 public:
  explicit SelectionMark(DisplayDevice& device);
  SelectionMark(const SelectionMark&) = delete;
  SelectionMark& operator=(const SelectionMark&) = delete;

  // Makes the picture again for the device's scale (a resized window); nothing when it is the same.
  void Load();
  // One pixel up and left of the cell's corner, so it reaches one pixel past the cell on every side; the
  // origin is the board's in logical pixels, mapped by the device's rule. Nothing when the box is not
  // wholly on the logical screen.
  void Draw(int originX, int originY, int column, int row);
  // The one way its pictures are freed (the destructor frees nothing; shutdown calls it in its order
  // before the delete). Frees the surface; the pointer is cleared so a second call does nothing.
  void Release();

  Surface* surface;

 private:
  DisplayDevice* device;
  ScreenScale madeAt{0, 0};
};
