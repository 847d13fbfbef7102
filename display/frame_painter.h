// The one way a frame of play ends: the painter knows the scene the back buffer shows, draws only what
// the next scene changes (background restored under each changed rectangle, then what stands there),
// and presents those rectangles alone. A frame is drawn whole when nothing is known of the back buffer
// (the first, or after other drawing on it); the window's own needs (expose, resize) are the present's.
#pragma once

#include <cstdint>

#include "display/frame_scene.h"

class DisplayDevice;
class FullScreenPicture;
class GemSprites;
class HudFont;
class SelectionMark;
class Surface;

// What frames are drawn with, made at start-up.
struct FrameArt {
  FullScreenPicture* background;
  GemSprites* sprites;
  SelectionMark* mark;
  const HudFont* font;
};

// The scene drawn whole, every call in the order of a full composition: background, board, mark, numbers.
void FrameComposeWhole(DisplayDevice& device, const FrameArt& art, const FrameScene& scene);

class FramePainter {
 public:
  // Draws scene on device's back buffer and presents what changed (a test may compare the result with a
  // whole composition through the seam, platform/seam.h).
  void Show(DisplayDevice& device, const FrameArt& art, const FrameScene& scene);
  // The next frame is drawn whole.
  void Forget() { surface = nullptr; }

 private:
  FrameScene shown{};
  FrameDamage damage{};
  const Surface* surface = nullptr;  // the back buffer shown was drawn on; null: nothing known
  std::uint32_t version = 0;         // its version right after
};
