// The whole factors k the generator draws the pictures at, k times larger than the 1x art; the game makes
// its pictures for the window's own scale from the largest. Standard library only: the game, the
// generator and the tests read it.
#pragma once

#include <cstdint>

// The pictures are drawn at 1x, 2x and 3x: 3 already covers 3840 x 2160, where the rest is a 0.94 filter.
inline constexpr int ComposeScaleMax = 3;
