#include "tools/sprite_pictures.h"

#include <algorithm>
#include <cmath>

#include "game/screen_layout.h"
#include "tools/art_colours.h"
#include "tools/gem_art.h"
#include "tools/paint_helpers.h"

namespace {

// Composes a premultiplied ARGB pixel over the backdrop colour. Untouched pixels (alpha 0) become the key;
// every other pixel is clamped below it, so a gleam never punches a hole into a gem.
std::uint32_t KeyedOverBackdrop(std::uint32_t p) {
  const unsigned alpha = p >> 24;
  if (alpha == 0) return KeyWhite;
  constexpr unsigned back[3] = {(BackdropColour >> 16) & 255u, (BackdropColour >> 8) & 255u, BackdropColour & 255u};
  std::uint32_t out = 0;
  for (int c = 0; c < 3; ++c) {
    const unsigned premultiplied = (p >> (16 - 8 * c)) & 255u;
    const unsigned v = premultiplied + (back[c] * (255u - alpha) + 127u) / 255u;
    out |= std::min(v, 254u) << (16 - 8 * c);
  }
  return out;
}

void PaintMark(cairo_t* cr) {
  const double s = MarkPictureSize;
  // A light band between two dark lines: the dark lines hold on light gems, the band on dark ones.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  PaintRoundedRect(cr, 0.5, 0.5, s - 1, s - 1, 11);
  PaintRoundedRect(cr, 7.5, 7.5, s - 15, s - 15, 6);
  cairo_set_source_rgb(cr, 0.09, 0.07, 0.12);
  cairo_fill(cr);

  PaintRoundedRect(cr, 2, 2, s - 4, s - 4, 9.5);
  PaintRoundedRect(cr, 6, 6, s - 12, s - 12, 7);
  cairo_pattern_t* band = cairo_pattern_create_linear(0, 0, s, s);
  cairo_pattern_add_color_stop_rgb(band, 0, 1.0, 0.96, 0.70);
  cairo_pattern_add_color_stop_rgb(band, 0.5, 1.0, 0.84, 0.30);
  cairo_pattern_add_color_stop_rgb(band, 1, 0.98, 0.66, 0.16);
  cairo_set_source(cr, band);
  cairo_fill(cr);
  cairo_pattern_destroy(band);

  // Corner brackets reach further in, so the mark reads even where a gem's outline meets the band.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  cairo_set_line_width(cr, 3);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  const double in = 9.5, len = 12;
  const double corners[4][4] = {{in, in, 1, 1}, {s - in, in, -1, 1}, {in, s - in, 1, -1}, {s - in, s - in, -1, -1}};
  for (const auto& c : corners) {
    cairo_move_to(cr, c[0], c[1] + c[3] * len);
    cairo_line_to(cr, c[0], c[1]);
    cairo_line_to(cr, c[0] + c[2] * len, c[1]);
  }
  cairo_set_source_rgb(cr, 0.09, 0.07, 0.12);
  cairo_set_line_width(cr, 4.5);
  cairo_stroke_preserve(cr);
  cairo_set_source_rgb(cr, 1.0, 0.88, 0.40);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
}

}  // namespace

Picture SpriteGemPicture(int kind, int scale) {
  return SpriteGemPictureSized(kind, LayoutAt(GemPictureSize, scale), LayoutAt(GemPictureSize, scale));
}

Picture SpriteGemPictureSized(int kind, int width, int height) {
  // Only the top-left 74 x 74 is shown: centre the shape there, 4 px clear of its edges.
  const auto paint = [kind, width, height](cairo_t* cr) {
    cairo_scale(cr, static_cast<double>(width) / GemPictureSize, static_cast<double>(height) / GemPictureSize);
    const double centre = GemShownSize / 2.0;
    cairo_rectangle(cr, 0, 0, GemShownSize, GemShownSize);
    cairo_clip(cr);
    GemArtDraw(cr, kind, centre, centre, centre - 4.5);
  };
  return PictureDraw(CAIRO_FORMAT_ARGB32, width, height, paint, KeyedOverBackdrop);
}

Picture SpriteMarkPicture(int scale) {
  return SpriteMarkPictureSized(LayoutAt(MarkPictureSize, scale), LayoutAt(MarkPictureSize, scale));
}

Picture SpriteMarkPictureSized(int width, int height) {
  const auto paint = [width, height](cairo_t* cr) {
    cairo_scale(cr, static_cast<double>(width) / MarkPictureSize, static_cast<double>(height) / MarkPictureSize);
    PaintMark(cr);
  };
  return PictureDraw(CAIRO_FORMAT_ARGB32, width, height, paint, KeyedOverBackdrop);
}
