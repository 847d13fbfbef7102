/*
 * Small drawing steps on a cairo context that the caller owns. Colours come in as 0xRRGGBB and
 * each byte is divided by 255 for cairo's 0..1 channels. The shade replaces the context's source
 * and the rounded rectangle only adds to its path, so the caller fills or strokes afterwards; a
 * label is drawn at once in the current source.
 */
#include "tools/paint_helpers.h"

#include <numbers>

void PaintSetHex(cairo_t* cr, std::uint32_t hex, double alpha) {
  cairo_set_source_rgba(cr, ((hex >> 16) & 255) / 255.0, ((hex >> 8) & 255) / 255.0, (hex & 255) / 255.0, alpha);
}

void PaintAddStop(cairo_pattern_t* pattern, double offset, std::uint32_t hex) {
  cairo_pattern_add_color_stop_rgb(pattern, offset, ((hex >> 16) & 255) / 255.0, ((hex >> 8) & 255) / 255.0,
                                   (hex & 255) / 255.0);
}

void PaintSetVerticalShade(cairo_t* cr, double top, double bottom, std::uint32_t topHex, std::uint32_t bottomHex) {
  cairo_pattern_t* shade = cairo_pattern_create_linear(0, top, 0, bottom);
  PaintAddStop(shade, 0, topHex);
  PaintAddStop(shade, 1, bottomHex);
  cairo_set_source(cr, shade);
  cairo_pattern_destroy(shade);  // the context holds its own reference
}

void PaintRoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Without a new sub-path, cairo_arc would draw a line from the current point to the first
  // corner.
  cairo_new_sub_path(cr);
  // With y pointing down, growing angles run clockwise from the top right corner; cairo_arc joins
  // the corners with the straight sides.
  cairo_arc(cr, x + w - r, y + r, r, -std::numbers::pi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, std::numbers::pi / 2);
  cairo_arc(cr, x + r, y + h - r, r, std::numbers::pi / 2, std::numbers::pi);
  cairo_arc(cr, x + r, y + r, r, std::numbers::pi, 3 * std::numbers::pi / 2);
  cairo_close_path(cr);
}

void PaintLabel(cairo_t* cr, const char* text, double x, double baseline, double pixelSize, TextAnchor anchor) {
  cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, pixelSize);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, text, &extents);
  double left = x;
  // An advance of 100 centred on x = 126 starts at 76.
  if (anchor == TextAnchor::Centre) left = x - extents.x_advance / 2;
  if (anchor == TextAnchor::Right) left = x - extents.x_advance;
  cairo_move_to(cr, left, baseline);
  cairo_show_text(cr, text);
}
