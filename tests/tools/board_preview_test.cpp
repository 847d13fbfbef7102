// Composes a board from the generated pictures exactly as the game draws a still frame - background, each gem's
// top-left 74 x 74 scaled to its 75 x 75 cell with white keyed out, the mark around one selected cell, the HUD
// numbers in black Liberation Mono Bold 60 px right-aligned at x 240 - and writes it as preview/board.png
// in the build folder, to be looked at (docs/screenshot.png is a reduced copy of it); and the results screen
// with two texts as preview/results.png.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "game/board.h"
#include "game/gem_random.h"
#include "game/screen_layout.h"
#include "res_files.h"

namespace {

// Matching is exact: a gem pixel that is only nearly white is drawn. It works because LoadPicture
// clears the top byte, so a loaded pixel holds nothing but 0xRRGGBB.
constexpr std::uint32_t White = 0xFFFFFF;
constexpr int SelectedColumn = 3, SelectedRow = 4;

// The canvas every drawing step paints into, row after row from the top. At checks no bounds, so
// callers keep inside the screen. Cairo also draws straight into this vector, which must therefore
// keep its ScreenWidth * ScreenHeight elements.
struct Frame {
  std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(ScreenWidth * ScreenHeight, 0);
  std::uint32_t& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * ScreenWidth + x]; }
};

// The game's keyed nearest-neighbour blit: source square (0, 0)-(74, 74) onto a size x size square.
void DrawGem(Frame& frame, const Image& gem, int left, int top, int size) {
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Integer division picks the source pixel. At size 75, x = 0 and x = 1 both read column 0
      // (74 / 75 is 0) and x = 74 reads column 73 (5476 / 75), so one column and one row are
      // doubled and the read never leaves the 74 x 74 square.
      const std::uint32_t p = gem.At(x * 74 / size, y * 74 / size);
      if (p != White) frame.At(left + x, top + y) = p;
    }
}

void DrawKeyed(Frame& frame, const Image& picture, int left, int top) {
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x)
      if (picture.At(x, y) != White) frame.At(left + x, top + y) = picture.At(x, y);
}

// Black Liberation Mono Bold, 60 px character cells, the top right corner of each text at (right, top).
void DrawTexts(Frame& frame, const char* const* texts, const int* tops, int count, int right) {
  // The surface borrows the frame's memory instead of copying it, so text lands directly in the
  // pixels. CAIRO_FORMAT_RGB24 is a native 32-bit word with the top byte unused, which is the
  // 0xRRGGBB layout of Frame, and the stride is four bytes a pixel without padding.
  cairo_surface_t* surface =
      cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(frame.pixels.data()), CAIRO_FORMAT_RGB24,
                                          ScreenWidth, ScreenHeight, ScreenWidth * 4);
  cairo_t* cr = cairo_create(surface);
  cairo_select_font_face(cr, "Liberation Mono", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  // Em of 53 px: ascent plus descent is the 60 px character cell.
  cairo_set_font_size(cr, 53);
  cairo_font_extents_t font;
  cairo_font_extents(cr, &font);
  cairo_set_source_rgb(cr, 0, 0, 0);
  for (int i = 0; i < count; ++i) {
    cairo_text_extents_t text;
    cairo_text_extents(cr, texts[i], &text);
    // Cairo places text by its baseline and left end. Adding the ascent turns a top into a
    // baseline, and subtracting the advance makes texts of different lengths end at the same x.
    cairo_move_to(cr, right - text.x_advance, tops[i] + font.ascent);
    cairo_show_text(cr, texts[i]);
  }
  // Both are released before the caller reads the pixels or the frame goes away, since the surface
  // points into the vector.
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

// A constant seed, so that separate compositions can show the same board. The mark test compares
// two of them pixel by pixel and would otherwise count differing gems as changes.
std::uint32_t FixedSeed() { return 20240611u; }

struct Composition {
  Board board;
  Frame frame;
};

// Paints from back to front: background, gems, mark, numbers. The board is dealt first, so it is
// filled even when the background does not load at screen size; the frame then stays all zero.
Composition Compose(int withMark) {
  Composition c;
  GemRandomSetSeedSource(FixedSeed);
  c.board.Generate();
  const Image background = LoadPicture(GameFile::Background);
  if (background.width != ScreenWidth || background.height != ScreenHeight) return c;
  c.frame.pixels = background.pixels;
  Image gems[8];
  for (int kind = 0; kind < 8; ++kind) gems[kind] = LoadPicture(GemFile(kind));
  for (int row = 0; row < 10; ++row)
    for (int column = 0; column < 10; ++column)
      DrawGem(c.frame, gems[c.board.cells[row * BoardSize + column]], BoardOriginX + CellSize * column,
              BoardOriginY + CellSize * row, CellSize);
  // The mark reaches beyond its cell, so it has to come after the whole gem loop: the neighbours
  // drawn later would otherwise cover its rim.
  if (withMark)
    DrawKeyed(c.frame, LoadPicture(GameFile::Mark), BoardOriginX + CellSize * SelectedColumn + MarkOffset,
              BoardOriginY + CellSize * SelectedRow + MarkOffset);
  const char* const hud[4] = {"1", "0", "0", "5000"};
  DrawTexts(c.frame, hud, HudTops, 4, HudRight);
  return c;
}

int WritePng(Frame& frame, const std::string& path) {
  cairo_surface_t* surface =
      cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(frame.pixels.data()), CAIRO_FORMAT_RGB24,
                                          ScreenWidth, ScreenHeight, ScreenWidth * 4);
  const int ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return ok;
}

TEST(BoardPreview, ComposesAStillFrameAndWritesIt) {
  Composition c = Compose(1);
  ASSERT_EQ(c.board.CountMatches(), 0) << "a fresh board holds no run";
  int white = 0;
  // Counts over the gem area only, since white elsewhere on the screen would prove nothing about
  // keying. One gem pixel copied without the key test is enough to fail.
  for (int y = BoardOriginY; y < BoardOriginY + BoardSize * CellSize; ++y)
    for (int x = BoardOriginX; x < BoardOriginX + BoardSize * CellSize; ++x) white += c.frame.At(x, y) == White;
  EXPECT_EQ(white, 0) << "key white showing on the board";

  const std::string folder = PreviewFolder();
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(WritePng(c.frame, folder + "/board.png"));
}

TEST(BoardPreview, ComposesTheResultsScreenAndWritesIt) {
  const Image results = LoadPicture(GameFile::Results);
  ASSERT_EQ(results.width, ScreenWidth);
  Frame frame;
  frame.pixels = results.pixels;
  const char* const texts[2] = {"12345 (Level 3)", "9870 (Level 2)"};
  const int tops[2] = {ResultsScoreTop, ResultsBestTop};
  DrawTexts(frame, texts, tops, 2, ResultsRight);
  const std::string folder = PreviewFolder();
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(WritePng(frame, folder + "/results.png"));
}

TEST(BoardPreview, EveryCellShowsItsGemInTheMiddle) {
  Composition c = Compose(0);
  const Image background = LoadPicture(GameFile::Background);
  ASSERT_EQ(background.width, ScreenWidth);
  for (int row = 0; row < 10; ++row)
    for (int column = 0; column < 10; ++column) {
      // Probes one pixel at the cell's centre. It equals the background's pixel if no gem was
      // drawn there or if the gem is keyed out at that point. The composition has no mark, so a
      // difference comes from the gem.
      const int x = BoardOriginX + CellSize * column + CellSize / 2, y = BoardOriginY + CellSize * row + CellSize / 2;
      EXPECT_NE(c.frame.At(x, y), background.At(x, y)) << "cell " << column << ", " << row;
    }
}

TEST(BoardPreview, MarkStandsOnTheSelectedCellsEdge) {
  // The two differ only in the mark, so each pixel that differs below was painted by it.
  Composition plain = Compose(0), marked = Compose(1);
  const int left = BoardOriginX + CellSize * SelectedColumn, top = BoardOriginY + CellSize * SelectedRow;
  int changed = 0, changedElsewhere = 0;
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x) {
      if (plain.frame.At(x, y) == marked.frame.At(x, y)) continue;
      const bool inFrame = x >= left + MarkOffset && x < left + MarkOffset + MarkPictureSize && y >= top + MarkOffset &&
                           y < top + MarkOffset + MarkPictureSize;
      // The part of the cell the mark must leave free: offsets 14 to 60, a 47 px square with 14 px
      // left on each side of a 75 px cell. A change here counts as elsewhere although it lies
      // inside the mark's picture.
      const bool middle = x >= left + 14 && x < left + 61 && y >= top + 14 && y < top + 61;
      (inFrame && !middle ? changed : changedElsewhere)++;
    }
  EXPECT_GT(changed, 4 * 70 * 4) << "the frame runs round the whole cell";
  EXPECT_EQ(changedElsewhere, 0) << "the mark covers the gem's middle or spills beyond its 77 x 77";
}

}  // namespace
