// Where everything stands on the game's 1024 x 768 screen, and the sizes of the pictures drawn there.
// The game, the art generator that paints res/ and the tests all read these, so the pictures and the
// code cannot drift apart. The screen's size is geometry/'s, shared with platform/.
#pragma once

#include <cstdint>

#include "geometry/screen_size.h"

// The board's top-left corner and the side of one cell; drawing, the selection mark and the hit test
// all use these.
inline constexpr int CellSize = 75;
inline constexpr int BoardOriginX = 265;
inline constexpr int BoardOriginY = 9;

// A gem picture is 75 x 75, but only its top-left 74 x 74 is ever shown: its last column and row never
// appear, even when it is scaled to a whole cell.
inline constexpr int GemPictureSize = 75;
inline constexpr int GemShownSize = 74;
// The selection mark stands one pixel up and left of its cell and reaches one pixel past it on every side.
inline constexpr int MarkPictureSize = CellSize + 2;
inline constexpr int MarkOffset = -1;
// The window's own icon, a square picture the window manager scales as it likes.
inline constexpr int WindowIconSize = 64;
// The message box's warning sign at 1x, a square drawn on the box's face colour
// (platform/screen/message_box.h), which the box fills around it.
inline constexpr int WarningIconSize = 32;

// The heads-up numbers: right ends at HudRight, character cell tops at HudTops (level, score, cleared
// count, time bar), in a font of cell height HudCellHeight. One rendered line is HudTextHeight rows.
inline constexpr int HudRight = 240;
inline constexpr int HudTops[4] = {270, 380, 490, 600};
inline constexpr int HudCellHeight = 60;
inline constexpr int HudTextHeight = HudCellHeight + 1;  // measured: ascent + descent 60, the surface 61 rows

// The results screen: this game's score and the best before it, right ends at ResultsRight.
inline constexpr int ResultsRight = 1000;
inline constexpr int ResultsScoreTop = 270;
inline constexpr int ResultsBestTop = 435;

// Every position and size above, and every place a zoomed or vanishing gem takes, at compose scale k
// (geometry/compose_scale.h): the 1x value times k, so the frame at k is the 1x frame drawn k times larger,
// never a second layout.
constexpr int LayoutAt(int logical, int k) { return logical * k; }
