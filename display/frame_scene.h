// What one frame shows, as the drawing sees it: the board's cells and their pose (still, vanishing,
// zoomed), the selection mark and the four numbers' texts. Two scenes are compared to know which
// rectangles of the screen change between them, without looking at a pixel.
#pragma once

#include <cstdint>

#include "display/hud.h"
#include "game/board.h"
#include "platform/screen/surface.h"

class Font;

enum class BoardPose : std::int32_t { Still, Vanishing, Zoomed };

struct FrameScene {
  std::int32_t cells[CellCount];
  MatchMarks shrinking;  // Vanishing: the matched cells, drawn `size` square
  BoardPose pose;
  std::int32_t size;    // Vanishing: 1..75; Zoomed: the step, 0..100
  std::int32_t column;  // the selection mark's cell; both -1: none (only still boards carry it)
  std::int32_t row;
  HudText hud;
};

FrameScene FrameSceneStill(const Board& board, std::int32_t column, std::int32_t row, const HudText& hud);
FrameScene FrameSceneVanishing(const Board& board, int size, const HudText& hud);
FrameScene FrameSceneZoomed(const Board& board, unsigned step, const HudText& hud);

// Cells, two mark boxes, the numbers' boxes, the zoom's box.
inline constexpr int FrameDamageCapacity = CellCount + 2 + HudLineCount + 1;

// Where next differs from shown on the logical screen, as rectangles inside it: every cell whose gem
// is drawn otherwise (its gem's old square when it only shrank), the mark's old and new box, for each
// number whose text changed the part of its box where the old and the new text differ (HudChangeBox),
// when either is zoomed the box holding the gems drawn in both (none: nothing).
// font measures the texts.
struct FrameDamage {
  SurfaceRect rects[FrameDamageCapacity];
  int count;
  std::int32_t hudLines[HudLineCount];  // flag per number: its box is among the rects
  SurfaceRect hudBoxes[HudLineCount];   // that box, for the flagged numbers: their text is written inside it
};
// font may be at a scale fontScale (window pixels): the numbers' boxes stay logical.
void FrameDamageFind(const FrameScene& shown, const FrameScene& next, const Font* font, FrameDamage& damage,
                     ScreenScale fontScale = ScreenScaleOne);
// All of the screen, every number included.
void FrameDamageWhole(FrameDamage& damage);

// The mark's box on the screen for a cell; false when it shows none there (no selection, or a box not
// wholly on the screen, which the blit refuses).
bool FrameSceneMarkBox(const FrameScene& scene, SurfaceRect& box);
bool SurfaceRectsMeet(const SurfaceRect& a, const SurfaceRect& b);
