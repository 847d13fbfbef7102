// Small cairo drawing helpers shared by the full-screen pictures.
#pragma once

#include <cairo.h>

#include <cstdint>

void PaintSetHex(cairo_t* cr, std::uint32_t hex, double alpha = 1.0);
void PaintAddStop(cairo_pattern_t* pattern, double offset, std::uint32_t hex);
// The source becomes a shade from `topHex` at y `top` to `bottomHex` at y `bottom`.
void PaintSetVerticalShade(cairo_t* cr, double top, double bottom, std::uint32_t topHex, std::uint32_t bottomHex);
void PaintRoundedRect(cairo_t* cr, double x, double y, double w, double h, double radius);

enum class TextAnchor { Left, Centre, Right };

// Writes `text` in Liberation Sans Bold of `pixelSize` (em size) with its baseline at y.
void PaintLabel(cairo_t* cr, const char* text, double x, double baseline, double pixelSize, TextAnchor anchor);
