// The board drawn with the gem pictures: still, vanishing and zoomed. They clear nothing and change
// nothing; the board's origin is the top left corner of its cell (0, 0).
#pragma once

#include "display/gem_sprites.h"
#include "game/board.h"

void BoardDraw(const Board& board, int originX, int originY, const GemSprites& sprites);
// The matched cells' gems drawn `size` pixels square in the middle of their cells, the others whole.
void BoardDrawVanishing(const Board& board, int originX, int originY, const GemSprites& sprites, int size);
// The whole board drawn 100 / step times larger from its origin (step 1 to 100).
void BoardDrawZoomed(const Board& board, int originX, int originY, const GemSprites& sprites, unsigned step);
