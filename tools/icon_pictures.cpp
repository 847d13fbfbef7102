/*
 * Paints one icon, a shaded tile with a two-by-two grid of gems, for three outputs. IconPaint
 * derives its measures from the size passed in, so the outputs share one design. Only IconPicture
 * trades transparency for the key colour, through KeyedOutside; the PNG keeps its alpha.
 */
#include "tools/icon_pictures.h"

#include <cairo-svg.h>

#include <algorithm>

#include "tools/art_colours.h"
#include "tools/gem_art.h"
#include "tools/paint_helpers.h"

namespace {

// GemArtDraw kinds by row: round and triangle, then star and square.
constexpr int IconKinds[2][2] = {{0, 3}, {5, 1}};

// Pixels the tile covers are at most 254 per channel, so that the key marks only the outside.
std::uint32_t KeyedOutside(std::uint32_t argb) {
  const unsigned alpha = argb >> 24;
  if (alpha < 128) return KeyWhite;
  std::uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const unsigned premultiplied = (argb >> shift) & 255u;
    // Undoes cairo's premultiplication before capping: 128 at alpha 128 gives 255, stored as 254.
    out |= std::min(premultiplied * 255u / alpha, 254u) << shift;
  }
  return out;
}

}  // namespace

void IconPaint(cairo_t* cr, double size) {
  const double margin = size / 32;
  PaintRoundedRect(cr, margin, margin, size - 2 * margin, size - 2 * margin, size / 6);
  PaintSetVerticalShade(cr, 0, size, CellColourB, BackdropColour);
  cairo_fill(cr);
  const double cell = (size - 2 * margin) / 2;
  for (int row = 0; row < 2; ++row)
    for (int column = 0; column < 2; ++column) {
      // At size 128 the margin is 4 and the cell 60, so centres fall at 34 and 94 with half-side
      // 26.4.
      GemArtDraw(cr, IconKinds[row][column], margin + cell * (column + 0.5), margin + cell * (row + 0.5), cell * 0.44);
    }
}

Picture IconPicture(int size) {
  return PictureDraw(
      CAIRO_FORMAT_ARGB32, size, size, [size](cairo_t* cr) { IconPaint(cr, size); }, KeyedOutside);
}

int IconWritePng(int size, const char* path) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_t* cr = cairo_create(surface);
  IconPaint(cr, size);
  cairo_destroy(cr);
  const int ok = cairo_surface_write_to_png(surface, path) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return ok;
}

int IconWriteSvg(const char* path) {
  constexpr double Size = 128;  // the SVG's nominal size; it scales to any
  cairo_surface_t* surface = cairo_svg_surface_create(path, Size, Size);
  cairo_t* cr = cairo_create(surface);
  IconPaint(cr, Size);
  cairo_destroy(cr);
  // Finishing writes out the remaining SVG, so the status is read only afterwards to catch write
  // errors.
  cairo_surface_finish(surface);
  const int ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return ok;
}
