#include "tools/warning_picture.h"

#include "game/screen_layout.h"
#include "platform/screen/message_box.h"
#include "tools/paint_helpers.h"

namespace {

// In units of the 1x picture (WarningIconSize 32), scaled by cairo for the larger ones.
void PaintWarning(cairo_t* cr) {
  const double side = WarningIconSize;
  PaintSetHex(cr, MessageBoxFaceColour);
  cairo_paint(cr);

  // The triangle's three corners, rounded by a thick round-joined outline.
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_move_to(cr, side / 2, 2.5);
  cairo_line_to(cr, side - 2, side - 3.5);
  cairo_line_to(cr, 2, side - 3.5);
  cairo_close_path(cr);
  cairo_set_line_width(cr, 3.0);
  PaintSetHex(cr, 0x9A6A00);
  cairo_stroke_preserve(cr);
  cairo_pattern_t* shade = cairo_pattern_create_linear(0, 2, 0, side - 3);
  PaintAddStop(shade, 0, 0xFFE45C);
  PaintAddStop(shade, 1, 0xF5B800);
  cairo_set_source(cr, shade);
  cairo_fill(cr);
  cairo_pattern_destroy(shade);

  // The exclamation mark: a tapering bar and a dot.
  PaintSetHex(cr, 0x1E1A10);
  cairo_move_to(cr, side / 2 - 1.9, 10.5);
  cairo_line_to(cr, side / 2 + 1.9, 10.5);
  cairo_line_to(cr, side / 2 + 1.1, 20.5);
  cairo_line_to(cr, side / 2 - 1.1, 20.5);
  cairo_close_path(cr);
  cairo_fill(cr);
  cairo_arc(cr, side / 2, 24.2, 1.9, 0, 6.283185307179586);
  cairo_fill(cr);
}

}  // namespace

Picture WarningIconPicture(int scale) {
  const int size = LayoutAt(WarningIconSize, scale);
  return PictureDraw(
      CAIRO_FORMAT_RGB24, size, size,
      [scale](cairo_t* cr) {
        cairo_scale(cr, scale, scale);
        PaintWarning(cr);
      },
      PictureOpaquePixel);
}
