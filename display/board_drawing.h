// The board drawn with the gem pictures: still, vanishing and zoomed. They clear nothing and change
// nothing; the board's origin is the top left corner of its cell (0, 0). Origins and sizes are logical
// pixels, drawn at the sprites' compose scale.
#pragma once

#include "display/gem_sprites.h"
#include "game/board.h"
#include "platform/screen/surface.h"

// Cell index's square on the screen, and the square its gem is drawn in at side `side` (CellSize: the
// whole cell; smaller: in the middle, the remainder of the margin dropped).
SurfaceRect BoardCellRect(int originX, int originY, int index);
SurfaceRect BoardGemRect(int originX, int originY, int index, int side);

void BoardDraw(const Board& board, int originX, int originY, const GemSprites& sprites);
// The matched cells' gems drawn `size` pixels square in the middle of their cells, the others whole.
void BoardDrawVanishing(const Board& board, int originX, int originY, const GemSprites& sprites, int size);
// The whole board drawn 100 / step times larger from its origin (step 1 to 100).
void BoardDrawZoomed(const Board& board, int originX, int originY, const GemSprites& sprites, unsigned step);
