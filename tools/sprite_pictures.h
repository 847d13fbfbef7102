// The keyed sprite pictures: the eight 75 x 75 gems and the 77 x 77 selection mark, each drawn at a whole
// scale (k times the size, the same drawing k times larger), or stretched to any width x height (...Sized).
// White (the key) stands exactly where the board shows through; every drawn pixel is at most 254 per channel,
// and anti-aliased edges are blended toward the board's cell colour, so no light fringe shows on the board.
#pragma once

#include "tools/picture.h"

Picture SpriteGemPicture(int kind, int scale);
Picture SpriteGemPictureSized(int kind, int width, int height);
Picture SpriteMarkPicture(int scale);
Picture SpriteMarkPictureSized(int width, int height);
