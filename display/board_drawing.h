// The board drawn with the gem pictures: still, vanishing and zoomed. They clear nothing and change
// nothing; the board's origin is the top left corner of its cell (0, 0). Origins and sizes are logical
// pixels, mapped to the window's by the sprites' device.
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
// Where BoardDrawZoomed puts cell index's gem at step (1 to 100); it is drawn only when wholly on the screen.
SurfaceRect BoardZoomedGemRect(int originX, int originY, int index, unsigned step);
// The box from the origin that the gems drawn at step cover (the gems wholly on the screen); empty (right
// = left) when none is: from step 9 down the first gem alone is larger than the screen.
SurfaceRect BoardZoomedBox(int originX, int originY, unsigned step);
