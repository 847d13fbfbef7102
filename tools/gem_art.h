// The eight gem kinds drawn with cairo, each its own shape and colour, shaded with a highlight.
// The board pictures and the side panel's decoration share these drawings.
#pragma once

#include <cairo.h>

#include "game/board.h"

// As many drawings as the board has kinds.
constexpr int GemKinds = GemKindCount;

// Draws gem `kind` (0..7) centred at (cx, cy); the shape stays inside the square of half-side `radius`.
void GemArtDraw(cairo_t* cr, int kind, double cx, double cy, double radius);

// The kind's base colour as 0xRRGGBB (the middle tone of its shading).
unsigned GemArtBaseColour(int kind);
