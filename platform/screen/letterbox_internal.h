// platform/ only: where the 1024 x 768 logical screen lies in a window of any size: scaled by one factor to
// fit, centred, black bars on the two other sides, mapped by the one rule of geometry/screen_scale.h (the
// picture drawn at the window's own resolution and the clicks alike). The window's size is all it
// depends on; a resized window measures it again with LetterboxFor.
#pragma once

#include <cstdint>

#include "geometry/screen_scale.h"
#include "platform/screen/window.h"

// The largest scale drawn: a window larger than 4096 x 3072 shows a 4096 x 3072 picture in its middle, so
// what is drawn and held stays bounded (50 MB a frame-sized picture) whatever size the window is made.
inline constexpr std::uint32_t LetterboxLargestScale = 4;
// The smallest picture drawn, 128 x 96 (s = 1/8): below it a gem would be a few pixels; a window that
// small shows black.
inline constexpr int LetterboxSmallestWidth = ScreenWidth / 8;

struct Letterbox {
  int windowWidth;
  int windowHeight;
  WindowRect picture;  // the window pixels that show the logical screen
  ScreenScale scale;   // window pixels per logical pixel
};

// False when the window is empty or too small to show a picture (box is then untouched).
bool LetterboxFor(int windowWidth, int windowHeight, Letterbox& box);
// The open window's box, the one place it is kept: measured when the window's surface is had and at each
// change of its size, read by the present to place the picture and by the window's input to map clicks.
void LetterboxMeasure(int windowWidth, int windowHeight);
void LetterboxForget();
// The box now; false when none was measured or the window is too small to show a picture.
bool LetterboxCurrent(Letterbox& box);
// A click in window pixels into logical ones by the box now (the last that showed a picture); left as
// it is when none was measured.
void LetterboxClickToLogical(std::int32_t& x, std::int32_t& y);
// The window position of a click in logical coordinates: inside the picture the logical pixel shown
// there; on a bar outside 0..1023 x 0..767, by the same rule carried on.
void LetterboxToLogical(const Letterbox& box, std::int32_t& x, std::int32_t& y);
