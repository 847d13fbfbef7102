// The 77 x 77 frame drawn around the selected cell (k times that at the device's compose scale k), white
// transparent, loaded once from its file (GameFile::Mark).
#pragma once

class DisplayDevice;
class Surface;

class SelectionMark {
 public:
  explicit SelectionMark(DisplayDevice& device);
  SelectionMark(const SelectionMark&) = delete;
  SelectionMark& operator=(const SelectionMark&) = delete;

  // One pixel up and left of the cell's corner, so it reaches one pixel past the cell on every side; the
  // origin is the board's in logical pixels, drawn at the device's scale.
  void Draw(int originX, int originY, int column, int row);
  // The one way its pictures are freed (the destructor frees nothing; shutdown calls it in its order
  // before the delete). Frees the surface; the pointer is cleared so a second call does nothing.
  void Release();

  Surface* surface;

 private:
  DisplayDevice* device;
};
