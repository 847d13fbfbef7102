// The eight gem pictures, white transparent, made once for the device's scale s from their files
// (GemFile): 75 x 75 logical pixels, round(75 s) window pixels square.
#pragma once

#include "game/board.h"
#include "geometry/screen_scale.h"

class DisplayDevice;
class Surface;

class GemSprites {
 public:
  explicit GemSprites(DisplayDevice& device);
  GemSprites(const GemSprites&) = delete;
  GemSprites& operator=(const GemSprites&) = delete;

  // Makes the pictures again for the device's scale (a resized window); nothing when it is the same.
  void Load();
  // Scales the top-left 74 x 74 logical pixels of the kind's picture onto the logical (left, top, width,
  // height), mapped to the back buffer by the device's rule, white left out. Nothing at all is drawn when
  // that rectangle is empty or reaches past the logical screen, or the kind is not 0..7.
  void Draw(int kind, int left, int top, int width, int height) const;
  // The one way its pictures are freed (the destructor frees nothing; shutdown calls it in its order
  // before the delete). Frees all eight surfaces; the pointers are cleared so a second call does nothing.
  void Release();

  Surface* surfaces[GemKindCount];

 private:
  DisplayDevice* device;
  ScreenScale madeAt{0, 0};
};
