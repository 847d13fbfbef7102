// The game's icon: four gems of the board's art on a rounded tile, drawn at any size, for the desktop's
// menus (PNG files and an SVG) and for the window itself (a keyed BMP in res/).
#pragma once

#include <cairo.h>

#include "tools/picture.h"

// The sizes of the PNG icons, in pixels (the desktop's usual set).
constexpr int IconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};

// Paints the icon over the square (0, 0)-(size, size); outside the tile stays untouched.
void IconPaint(cairo_t* cr, double size);
// The icon at `size` with the key white outside the tile, for the BMP writer.
Picture IconPicture(int size);
int IconWritePng(int size, const char* path);
int IconWriteSvg(const char* path);
