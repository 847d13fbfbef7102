// Where the 1024 x 768 logical screen lies in a window of any size: scaled by one factor to fit, centred,
// black bars on the two other sides; each window pixel shows the logical pixel under its centre (nearest
// scaling, an exact tie going to the lower pixel). The same geometry as the library's logical size with
// nearest scaling, written once for the picture and for the input: a click acts on the logical pixel
// the window pixel under it shows. The present and the window's size are all it depends on; a resized
// window measures it again with LetterboxFor.
#pragma once

#include <cstdint>

#include "platform/screen/window.h"

// Large enough for any desktop; a larger window is shown through the renderer instead.
inline constexpr int LetterboxMaxSide = 8192;

struct Letterbox {
  int windowWidth;
  int windowHeight;
  WindowRect picture;         // the window pixels that show the logical screen
  std::uint32_t scaleNumber;  // the scale is scaleNumber / scaleUnit (window pixels per logical pixel)
  std::uint32_t scaleUnit;
};

// False when the window is empty or larger than LetterboxMaxSide on a side.
bool LetterboxFor(int windowWidth, int windowHeight, Letterbox& box);
// The logical column (row) that window column windowX (row windowY) of the picture shows.
int LetterboxSourceX(const Letterbox& box, int windowX);
int LetterboxSourceY(const Letterbox& box, int windowY);
// True when window column windowX (row windowY) has its centre exactly on the line between two logical
// pixels: the rule gives the lower one, a GL renderer's sampler may take the upper.
bool LetterboxOnTieX(const Letterbox& box, int windowX);
bool LetterboxOnTieY(const Letterbox& box, int windowY);
// The window position of a click in logical coordinates by the rule of the picture: inside it the
// pixel shown there; on a bar outside 0..1023 x 0..767, by the same rule carried on.
void LetterboxToLogical(const Letterbox& box, std::int32_t& x, std::int32_t& y);
