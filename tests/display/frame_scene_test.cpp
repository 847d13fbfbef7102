// Which rectangles change between two scenes: worked out from the scenes alone, never from pixels.
#include "display/frame_scene.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "display/board_drawing.h"
#include "game/screen_layout.h"
#include "tests/support/test_boards.h"

namespace {

// Builds pairs of scenes, has FrameDamageFind work out what to redraw from one to the next, and
// checks the answer. The first test compares the rectangles as one text, so a wrong order or an
// extra rectangle fails as well as a wrong edge. The second looks at the numbers alone, over a
// board that stays the same.
std::string Rects(const FrameDamage& damage) {
  std::string text;
  for (int i = 0; i < damage.count; ++i) {
    char one[64];
    const SurfaceRect& r = damage.rects[i];
    std::snprintf(one, sizeof one, " %d,%d,%d,%d", r.left, r.top, r.right, r.bottom);
    text += one;
  }
  return text;
}

HudText Numbers(std::int32_t score, float bar) { return HudTextOf(HudValues{1, score, 0, bar}); }

// A board with one line of three in row 4, columns 3 to 5.
Board Lined() {
  Board board = DiagonalBoard();
  // Ten cells to a row: row 4, column 3 is 4 * 10 + 3 = 43.
  board.cells[43] = board.cells[44] = board.cells[45] = 7;
  return board;
}

TEST(FrameDamageTest, OnlyWhatTheSceneChanges) {
  const Board board = Lined();
  Board swapped = board;
  swapped.Swap(0, 0, 1, 0);
  // Cells are 75 pixels square from (265, 9): column 3 starts at 265 + 3 * 75 = 490, row 4 at 9 +
  // 4 * 75 = 309. The leading space is the one Rects writes, so the texts can be joined.
  const std::string cell43 = " 490,309,565,384", cell44 = " 565,309,640,384", cell45 = " 640,309,715,384";
  struct Case {
    const char* name;
    FrameScene shown, next;
    // nullptr stands for the three matched cells, "" for no rectangle. A shrunken gem is centred:
    // at size 40 the one in cell 43 starts at 490 + (75 - 40) / 2 = 507.
    const char* rects;
  } cases[] = {
      {"nothing changed", FrameSceneStill(board, 2, 2, Numbers(0, 5000)),
       FrameSceneStill(board, 2, 2, Numbers(0, 5000)), ""},
      {"a swap: the two cells", FrameSceneStill(board, -1, -1, Numbers(0, 5000)),
       FrameSceneStill(swapped, -1, -1, Numbers(0, 5000)), " 265,9,340,84 340,9,415,84"},
      {"the mark moves: its old and new box", FrameSceneStill(board, 0, 0, Numbers(0, 5000)),
       FrameSceneStill(board, 1, 0, Numbers(0, 5000)), " 264,8,341,85 339,8,416,85"},
      {"the first vanishing frame after the still board: nothing", FrameSceneStill(board, -1, -1, Numbers(0, 5000)),
       FrameSceneVanishing(board, 75, Numbers(0, 5000)), ""},
      {"a zoom step: the box of the gems drawn at either step", FrameSceneZoomed(board, 50, Numbers(0, 5000)),
       FrameSceneZoomed(board, 49, Numbers(0, 5000)), " 265,9,1015,759"},
      {"zoomed past the screen at both steps: nothing", FrameSceneZoomed(board, 9, Numbers(0, 5000)),
       FrameSceneZoomed(board, 8, Numbers(0, 5000)), ""},
      {"the first zoomed frame after the still board: the board", FrameSceneStill(board, -1, -1, Numbers(0, 5000)),
       FrameSceneZoomed(board, 100, Numbers(0, 5000)), " 265,9,1015,759"},
      {"the refilled board after the last vanishing frame: the matched cells whole",
       FrameSceneVanishing(board, 1, Numbers(0, 5000)), FrameSceneStill(board, -1, -1, Numbers(0, 5000)), nullptr},
      {"a shrinking gem: its old square", FrameSceneVanishing(board, 40, Numbers(0, 5000)),
       FrameSceneVanishing(board, 39, Numbers(0, 5000)), " 507,326,547,366 582,326,622,366 657,326,697,366"},
  };
  for (const Case& c : cases) {
    FrameDamage damage{};
    FrameDamageFind(c.shown, c.next, nullptr, damage);
    const std::string expected = c.rects != nullptr ? c.rects : cell43 + cell44 + cell45;
    EXPECT_EQ(Rects(damage), expected) << c.name;
    for (int line = 0; line < HudLineCount; ++line) EXPECT_EQ(damage.hudLines[line], 0) << c.name;
  }
}

TEST(FrameDamageTest, ANumberOnlyWhenItsTextChanged) {
  const Board board = Lined();
  FrameDamage damage{};
  // 4999.6 and 4999.9 are both written "5000": nothing; the score's text changed: its box alone.
  FrameDamageFind(FrameSceneStill(board, -1, -1, Numbers(0, 4999.6f)),
                  FrameSceneStill(board, -1, -1, Numbers(0, 4999.9f)), nullptr, damage);
  EXPECT_EQ(damage.count, 0);
  FrameDamageFind(FrameSceneStill(board, -1, -1, Numbers(0, 5000)), FrameSceneStill(board, -1, -1, Numbers(21, 5000)),
                  nullptr, damage);
  ASSERT_EQ(damage.count, 1);
  EXPECT_EQ(damage.hudLines[1], 1);
  EXPECT_EQ(damage.hudLines[3], 0);
  EXPECT_EQ(damage.rects[0].top, HudTops[1]);
  // The right edge is exclusive, so the box may end where the mark around a cell of column 0
  // begins, one pixel left of the board.
  EXPECT_LE(damage.rects[0].right, BoardOriginX - 1) << "the box stays clear of the board and its mark";
}

}  // namespace
