// Where the game puts things on its 1024 x 768 screen, and the colours the pictures agree on.
// The positions are the game's own (board origin, cell size, HUD and results text points).
#pragma once

#include <cstdint>

constexpr int ScreenWidth = 1024;
constexpr int ScreenHeight = 768;

constexpr int BoardCells = 10;
constexpr int CellPixels = 75;
constexpr int BoardLeft = 265;
constexpr int BoardTop = 9;

constexpr int GemPictureSize = 75;
constexpr int GemShownSize = 74;  // the game shows only the top-left 74 x 74 of a gem picture
constexpr int MarkPictureSize = 77;

// HUD numbers: black, 60 px tall, right edge at x 240, character cell tops at these y.
constexpr int HudRight = 240;
constexpr int HudTops[4] = {270, 380, 490, 600};
constexpr int HudTextHeight = 61;  // rows of one rendered line

// Results screen texts: right edge at x 1000, tops at y 270 (this game) and 435 (best so far).
constexpr int ResultsRight = 1000;
constexpr int ResultsScoreTop = 270;
constexpr int ResultsBestTop = 435;

// The two board cell colours; gem and mark edges are blended toward their mean so no fringe shows.
constexpr std::uint32_t CellColourA = 0x1F2640;
constexpr std::uint32_t CellColourB = 0x262E4C;
constexpr std::uint32_t BackdropColour = 0x222A46;
