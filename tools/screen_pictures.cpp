/*
 * Paints the game's background and its results screen and returns each as a picture of the asked
 * size. The painters work in fixed 1x coordinates, and ScreenPictureSized puts a scaled transform
 * under them, so no painter knows the final size. Each paints from back to front, beginning with
 * the night shade, which covers the whole surface. The wells and the board are placed by shared
 * layout constants, while most other positions are written out here for the 1x screen.
 */
#include "tools/screen_pictures.h"

#include "game/board.h"
#include "game/screen_layout.h"
#include "tools/art_colours.h"
#include "tools/gem_art.h"
#include "tools/paint_helpers.h"

namespace {

constexpr std::uint32_t NightTop = 0x141A2E;
constexpr std::uint32_t NightBottom = 0x0C1020;
constexpr std::uint32_t PanelLight = 0xF6F1E4;
constexpr std::uint32_t PanelShade = 0xE9E1CC;
constexpr std::uint32_t PanelEdge = 0xC9B99A;
constexpr std::uint32_t WellFill = 0xFCFAF4;
constexpr std::uint32_t WellEdge = 0xDCCFB2;
constexpr std::uint32_t LabelInk = 0x5B4A78;
constexpr std::uint32_t NoteInk = 0x7A6C62;
constexpr std::uint32_t TitleInk = 0x2C2350;

void PaintNight(cairo_t* cr) {
  PaintSetVerticalShade(cr, 0, ScreenHeight, NightTop, NightBottom);
  cairo_paint(cr);
}

// A cream plate with a soft vertical shade and a thin warm edge.
void PaintPlate(cairo_t* cr, double x, double y, double w, double h, double radius) {
  // Painted first and shifted, so the plate hides all but a sliver at the right and bottom.
  PaintRoundedRect(cr, x + 2, y + 3, w, h, radius);  // shadow
  PaintSetHex(cr, 0x000000, 0.35);
  cairo_fill(cr);
  PaintRoundedRect(cr, x, y, w, h, radius);
  PaintSetVerticalShade(cr, y, y + h, PanelLight, PanelShade);
  // Keeps the path for the stroke below, which straddles the outline: half of its 2 px width falls
  // outside the plate.
  cairo_fill_preserve(cr);
  PaintSetHex(cr, PanelEdge);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
}

// A lighter inset where black numbers are written.
void PaintWell(cairo_t* cr, double x, double y, double w, double h) {
  PaintRoundedRect(cr, x, y, w, h, 8);
  PaintSetHex(cr, WellFill);
  cairo_fill_preserve(cr);
  PaintSetHex(cr, WellEdge);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
}

// The pale copy goes down first, 1.5 px right and down, so the dark letters on top seem pressed
// into the plate.
void PaintTitle(cairo_t* cr, const char* text, double x, double baseline, double size) {
  PaintSetHex(cr, 0xFFFFFF, 0.6);
  PaintLabel(cr, text, x + 1.5, baseline + 1.5, size, TextAnchor::Centre);
  PaintSetHex(cr, TitleInk);
  PaintLabel(cr, text, x, baseline, size, TextAnchor::Centre);
}

void PaintBoard(cairo_t* cr) {
  const double boardSize = BoardSize * CellSize;
  // A frame in the margin around the board (9 px on three sides).
  PaintRoundedRect(cr, BoardOriginX - 6, BoardOriginY - 6, boardSize + 12, boardSize + 12, 6);
  PaintSetHex(cr, 0x3A4570);
  cairo_fill(cr);
  // 3 px smaller on each side than the plate beneath, which leaves a 3 px ring of the frame's
  // colour.
  PaintRoundedRect(cr, BoardOriginX - 3, BoardOriginY - 3, boardSize + 6, boardSize + 6, 3);
  PaintSetHex(cr, 0x0A0D18);
  cairo_fill(cr);
  // At sizes where cell edges fall between pixels, smoothed edges would let the dark plate show
  // through as thin seams between cells.
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  for (int row = 0; row < BoardSize; ++row)
    for (int column = 0; column < BoardSize; ++column) {
      cairo_rectangle(cr, BoardOriginX + CellSize * column, BoardOriginY + CellSize * row, CellSize, CellSize);
      PaintSetHex(cr, (row + column) % 2 == 0 ? CellColourA : CellColourB);
      cairo_fill(cr);
    }
  // The panel is painted next with the same context and needs smooth curves.
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
}

void PaintPanel(cairo_t* cr) {
  // The panel runs off the left edge, so a number of eight digits still stands on light ground.
  PaintPlate(cr, -20, 9, 271, 750, 14);
  // The visible part of the panel runs from 0 to -20 + 271 = 251, so 126 is about its middle.
  PaintTitle(cr, "Tessaly", 126, 72, 46);

  // The eight kinds as a key: what the player is looking for.
  for (int kind = 0; kind < GemKinds; ++kind) {
    // Four to a row: kind 5 lands in column 1 of row 1, at x = 42 + 56 = 98 and y = 122 + 54 =
    // 176.
    const double x = 42 + 56 * (kind % 4), y = 122 + 54 * (kind / 4);
    GemArtDraw(cr, kind, x, y, 21);
  }

  const char* labels[4] = {"Level", "Score", "Cleared", "Time"};
  for (int i = 0; i < 4; ++i) {
    const int top = HudTops[i];
    PaintWell(cr, 10, top - 5, HudRight + 8 - 10, HudTextHeight + 9);  // 8 px beyond the numbers' right edge
    PaintSetHex(cr, LabelInk);
    // The baseline is 13 px above the numbers' top and so 8 px above the well, which starts 5 px
    // above them.
    PaintLabel(cr, labels[i], 16, top - 13, 24, TextAnchor::Left);
  }

  const char* notes[4] = {"Swap two neighbours to make", "a line of three or more.", "Right click: cancel a choice",
                          "Q: quit    Keypad + / \xe2\x88\x92: music"};
  PaintSetHex(cr, NoteInk);
  // Baselines at 698, 716, 734 and 752; the last sits 7 px above the panel's lower edge at 759.
  for (int i = 0; i < 4; ++i) PaintLabel(cr, notes[i], 126, 698 + 18 * i, 14, TextAnchor::Centre);
}

void PaintBackground(cairo_t* cr) {
  PaintNight(cr);
  PaintBoard(cr);
  PaintPanel(cr);
}

void PaintResults(cairo_t* cr) {
  PaintNight(cr);
  // The eight kinds in a row above and below the card, the board's memory.
  for (int kind = 0; kind < GemKinds; ++kind) {
    // Subtracting 3.5 centres eight places on x = 512: kind 0 stands at 218 and kind 7 at 806.
    const double x = 512 + (kind - 3.5) * 84;
    GemArtDraw(cr, kind, x, 48, 26);
    // The lower row is turned by four places, so with eight kinds, kind 4 stands below kind 0 and
    // no column shows the same gem twice.
    GemArtDraw(cr, (kind + 4) % GemKinds, x, 722, 26);
  }

  PaintPlate(cr, 12, 92, 1000, 584, 18);
  PaintTitle(cr, "Game over", 512, 184, 72);

  // Makes both wells end 4 px beyond ResultsRight, wherever the left edge is put.
  const int rowLeft = 28, rowWidth = ResultsRight + 4 - rowLeft;
  PaintWell(cr, rowLeft, ResultsScoreTop - 6, rowWidth, HudTextHeight + 11);
  PaintWell(cr, rowLeft, ResultsBestTop - 6, rowWidth, HudTextHeight + 11);
  PaintSetHex(cr, LabelInk);
  PaintLabel(cr, "Your score", rowLeft + 8, ResultsScoreTop - 16, 30, TextAnchor::Left);
  PaintLabel(cr, "Best before this game", rowLeft + 8, ResultsBestTop - 16, 30, TextAnchor::Left);

  PaintSetHex(cr, NoteInk);
  PaintLabel(cr, "This screen closes by itself after 10 seconds.", 512, 596, 26, TextAnchor::Centre);
  PaintLabel(cr, "The better of the two is kept as your best.", 512, 634, 20, TextAnchor::Centre);
}

}  // namespace

namespace {

// The 1x drawing stretched to width x height: the layout's coordinates stay the 1x ones under a scaled
// transform.
Picture ScreenPictureSized(int width, int height, void (*paint)(cairo_t*)) {
  // The scale must be set before painting, since it affects only what is drawn after it. Each axis
  // has its own factor, so a size of other proportions stretches the shapes; at twice the size, a
  // 2 px line becomes 4 px wide.
  const auto scaled = [width, height, paint](cairo_t* cr) {
    cairo_scale(cr, static_cast<double>(width) / ScreenWidth, static_cast<double>(height) / ScreenHeight);
    paint(cr);
  };
  // RGB24 has no alpha to undo, so the plain masking reader is enough.
  return PictureDraw(CAIRO_FORMAT_RGB24, width, height, scaled, PictureOpaquePixel);
}

}  // namespace

Picture ScreenBackgroundPicture(int scale) {
  // Each side is converted by LayoutAt on its own, and the sized form does the painting.
  return ScreenBackgroundPictureSized(LayoutAt(ScreenWidth, scale), LayoutAt(ScreenHeight, scale));
}
Picture ScreenBackgroundPictureSized(int width, int height) {
  return ScreenPictureSized(width, height, PaintBackground);
}

Picture ScreenResultsPicture(int scale) {
  return ScreenResultsPictureSized(LayoutAt(ScreenWidth, scale), LayoutAt(ScreenHeight, scale));
}
Picture ScreenResultsPictureSized(int width, int height) { return ScreenPictureSized(width, height, PaintResults); }
