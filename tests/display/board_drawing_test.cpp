// The board drawn still, vanishing and zoomed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "display/board_drawing.h"
#include "display/display_device.h"
#include "display/gem_sprites.h"
#include "display_fixtures.h"
#include "game/board.h"
#include "game/screen_layout.h"
#include "platform/screen/surface.h"
#include "platform/test_doors.h"
#include "platform/screen/surface_internal.h"
#include "tests/support/test_boards.h"

namespace {

// Draws boards into an off-screen back buffer and checks the pixels, either at computed places or
// against a whole reference frame. The fixture keeps two display devices: the call being tested
// draws on one, and StillFrame draws the plain board on the other, so both pictures exist at once
// for SameFrame, which expects equal sizes. Drawing does not clear what was there, so tests that
// draw more than once wipe the buffer in between. The zoom tests also overwrite the loaded gem
// surfaces, to control which pixels show.
bool SameFrame(const Surface& a, const Surface& b) {
  for (int y = 0; y < a.Height(); ++y) {
    for (int x = 0; x < a.Width(); ++x) {
      if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
    }
  }
  return true;
}

class BoardDrawingTest : public ::testing::Test {
 protected:
  // The sprites are built on the device, so it has to be created first; TearDown goes the other
  // way and releases them before it.
  void SetUp() override {
    device.Create();
    sprites = new GemSprites(device);
    SurfaceFill(*device.backBuffer, Background);
    reference.Create();
  }
  void TearDown() override {
    sprites->Release();
    delete sprites;
    reference.Release();
    device.Release();
  }
  // Board::Draw of board on the reference buffer, over the background.
  const Surface& StillFrame(const Board& board) {
    // Sprites belong to the device they were made with, so the reference buffer needs a set of its
    // own, made and released on each call. The result is the reference buffer itself, valid until
    // the next call draws over it.
    GemSprites referenceSprites(reference);
    SurfaceFill(*reference.backBuffer, Background);
    BoardDraw(board, BoardOriginX, BoardOriginY, referenceSprites);
    referenceSprites.Release();
    return *reference.backBuffer;
  }

  // Declared first, so the folder is set up with SaveGems before SetUp builds the sprites, and is
  // destroyed last.
  PlayFolder folder{SaveGems};
  DisplayDevice device;
  DisplayDevice reference;
  GemSprites* sprites = nullptr;
};

// On the diagonal board the cell at (column, row) holds kind (column + row) % 8, so neighbours
// differ and a cell drawn one place off shows the wrong colour. Checking two opposite corners of
// each cell also catches a gem drawn too small.
TEST_F(BoardDrawingTest, StillBoardPutsEveryCellAtItsPlace) {
  const Board board = DiagonalBoard();
  BoardDraw(board, BoardOriginX, BoardOriginY, *sprites);
  for (int row = 0; row < BoardSize; ++row) {
    for (int column = 0; column < BoardSize; ++column) {
      const int x = BoardOriginX + CellSize * column;
      const int y = BoardOriginY + CellSize * row;
      const std::string cell = "cell " + std::to_string(column) + "," + std::to_string(row);
      EXPECT_EQ(device.backBuffer->Pixel(x, y), GemColor((column + row) % 8)) << cell;
      EXPECT_EQ(device.backBuffer->Pixel(x + CellSize - 1, y + CellSize - 1), GemColor((column + row) % 8)) << cell;
    }
  }
  // Right and bottom are exclusive: the pixels just left of, right of and below the board must
  // still be background.
  constexpr int BoardRight = BoardOriginX + BoardSize * CellSize, BoardBottom = BoardOriginY + BoardSize * CellSize;
  EXPECT_EQ(device.backBuffer->Pixel(BoardOriginX - 1, BoardOriginY), Background);
  EXPECT_EQ(device.backBuffer->Pixel(BoardRight, BoardBottom - 1), Background);
  EXPECT_EQ(device.backBuffer->Pixel(BoardRight - 1, BoardBottom), Background);
}

TEST_F(BoardDrawingTest, VanishingShrinksOnlyTheMatchedCellsTowardTheirCentres) {
  Board board = DiagonalBoard();
  board.cells[0] = board.cells[1] = board.cells[2] = 7;  // one run: row 0, columns 0 to 2
  // Guards the setup: exactly the three changed cells match, so every other cell must be drawn
  // whole below.
  ASSERT_EQ(board.CountMatches(), 3);
  struct Case {
    int size;
    // Pixels left free before the shrunk gem, (75 - size) / 2 rounded down. Size 38 leaves 37
    // spare: 18 before and 19 after. Size 74 leaves its single spare pixel after the gem, so its
    // offset is 0.
    int offset;
  } cases[] = {{75, 0}, {74, 0}, {73, 1}, {38, 18}, {1, 37}};
  for (const Case& c : cases) {
    const std::string name = "size " + std::to_string(c.size);
    SurfaceFill(*device.backBuffer, Background);
    BoardDrawVanishing(board, BoardOriginX, BoardOriginY, *sprites, c.size);
    const Surface& frame = *device.backBuffer;
    const int left = BoardOriginX + CellSize + c.offset;  // cell (1, 0), matched
    const int top = BoardOriginY + c.offset;
    EXPECT_EQ(frame.Pixel(left, top), GemColor(7)) << name << ": top-left of the shrunk square";
    EXPECT_EQ(frame.Pixel(left + c.size - 1, top + c.size - 1), GemColor(7)) << name << ": its bottom-right";
    if (c.offset > 0) {
      EXPECT_EQ(frame.Pixel(left - 1, top - 1), Background) << name << ": margin before";
    }
    if (c.size < 75) {
      EXPECT_EQ(frame.Pixel(left + c.size, top + c.size), Background) << name << ": margin after";
    }
    // Corner probes alone would miss holes or stray pixels, so the whole cell is counted: size 38
    // must leave exactly 38 * 38 = 1444 drawn pixels.
    int matched = 0;
    for (int y = BoardOriginY; y < BoardOriginY + CellSize; ++y) {
      for (int x = BoardOriginX + CellSize; x < BoardOriginX + 2 * CellSize; ++x)
        matched += frame.Pixel(x, y) != Background ? 1 : 0;
    }
    EXPECT_EQ(matched, c.size * c.size) << name;
    // Cell (5, 5) holds kind 10 % 8 = 2 and is in no run; its two far corners must stay filled at
    // every size.
    EXPECT_EQ(frame.Pixel(BoardOriginX + CellSize * 5, BoardOriginY + CellSize * 5), GemColor(2))
        << name << ": an unmatched cell stands whole";
    EXPECT_EQ(frame.Pixel(BoardOriginX + CellSize * 6 - 1, BoardOriginY + CellSize * 6 - 1), GemColor(2)) << name;
  }
  SurfaceFill(*device.backBuffer, Background);
  BoardDrawVanishing(board, BoardOriginX, BoardOriginY, *sprites, 75);
  EXPECT_TRUE(SameFrame(*device.backBuffer, StillFrame(board))) << "size 75 draws what Board::Draw draws";
}

TEST_F(BoardDrawingTest, VanishingWithoutARunIsTheStillBoard) {
  const Board board = DiagonalBoard();
  // No two neighbours are equal on the diagonal board, so nothing matches and the size of 30 must
  // have no effect.
  BoardDrawVanishing(board, BoardOriginX, BoardOriginY, *sprites, 30);
  EXPECT_TRUE(SameFrame(*device.backBuffer, StillFrame(board)));
}

TEST_F(BoardDrawingTest, ZoomAtStep100IsTheStillBoardAndStep0DrawsNothing) {
  const Board board = DiagonalBoard();
  BoardDrawZoomed(board, BoardOriginX, BoardOriginY, *sprites, 100);
  EXPECT_TRUE(SameFrame(*device.backBuffer, StillFrame(board)));
  // Without this wipe the board from step 100 would remain and the count for step 0 could not be
  // zero.
  SurfaceFill(*device.backBuffer, Background);
  BoardDrawZoomed(board, BoardOriginX, BoardOriginY, *sprites, 0);
  EXPECT_EQ(CountOtherThan(*device.backBuffer, Background), 0);
}

// Where FindAndClear found a gem; when drawn is false the four sides mean nothing.
struct Placed {
  bool drawn;
  int left, top, right, bottom;  // exclusive right and bottom
};

// Finds the one gem on the back buffer (gems are at least 75 wide, so a grid of 8 meets it) and clears it.
Placed FindAndClear(Surface& frame) {
  // From the first grid point that hits the gem, the sides are found by walking out along that one
  // row and column. This works only for a single solid rectangle. Clearing it afterwards lets the
  // caller draw the next board without refilling the buffer.
  for (int y = 0; y < frame.Height(); y += 8) {
    for (int x = 0; x < frame.Width(); x += 8) {
      if (frame.Pixel(x, y) == Background) continue;
      Placed placed{true, x, y, x, y};
      while (placed.left > 0 && frame.Pixel(placed.left - 1, y) != Background) --placed.left;
      while (placed.top > 0 && frame.Pixel(x, placed.top - 1) != Background) --placed.top;
      while (placed.right < frame.Width() && frame.Pixel(placed.right, y) != Background) ++placed.right;
      while (placed.bottom < frame.Height() && frame.Pixel(x, placed.bottom) != Background) ++placed.bottom;
      for (int row = placed.top; row < placed.bottom; ++row) {
        for (int column = placed.left; column < placed.right; ++column) frame.Row(row)[column] = Background;
      }
      return placed;
    }
  }
  return Placed{false, 0, 0, 0, 0};
}

TEST_F(BoardDrawingTest, ZoomTableRowByRow) {
  struct Case {
    unsigned step;
    // The edge is 75 * 100 / step, rounded down: step 98 gives 76 and step 60 gives 125. Rows with
    // nothing drawn hold 0 here.
    int edge;      // of every drawn gem
    int column1X;  // 0: not drawn
    int row1Y;
    int lastDrawn;  // columns and rows 0..lastDrawn are drawn, no other; -1: none
  } cases[] = {
      {100, 75, 340, 84, 9}, {99, 75, 340, 84, 9}, {98, 76, 341, 85, 8}, {60, 125, 389, 134, 5}, {50, 150, 415, 159, 4},
      {10, 750, 0, 0, 0},    {9, 0, 0, 0, -1},     {5, 0, 0, 0, -1},     {1, 0, 0, 0, -1},
  };
  // Only kind 0 is opaque: the board holds it in one cell, so each draw shows where that cell went.
  Surface white(75, 75, 0);
  SurfaceFill(white, 0xFFFFFF);
  // Changes the loaded sprites in place; SetUp builds new ones for the next test.
  for (int kind = 1; kind < 8; ++kind) SurfaceCopyFrom(*sprites->surfaces[kind], white, 0, 0);
  for (const Case& c : cases) {
    const std::string name = "step " + std::to_string(c.step);
    int drawnCount = 0;
    for (int index = 0; index < CellCount; ++index) {
      const int column = index % BoardSize;
      const int row = index / BoardSize;
      Board board;
      for (int& cell : board.cells) cell = 1;
      board.cells[index] = 0;
      BoardDrawZoomed(board, BoardOriginX, BoardOriginY, *sprites, c.step);
      const Placed placed = FindAndClear(*device.backBuffer);
      // The drawn cells form a square from the top-left corner. A cell outside it must be missing
      // altogether, and one inside it must measure the full edge below, so a gem cut off at the
      // side of the screen fails.
      const bool expected = column <= c.lastDrawn && row <= c.lastDrawn;
      const std::string cell = name + ", cell " + std::to_string(column) + "," + std::to_string(row);
      ASSERT_EQ(placed.drawn, expected) << cell;
      if (!placed.drawn) continue;
      ++drawnCount;
      EXPECT_EQ(placed.right - placed.left, c.edge) << cell << ": edge";
      EXPECT_EQ(placed.bottom - placed.top, c.edge) << cell << ": edge";
      if (index == 0) {
        EXPECT_EQ(placed.left, BoardOriginX) << cell;
      }
      if (index == 0) {
        EXPECT_EQ(placed.top, BoardOriginY) << cell;
      }
      if (row == 0 && column == 1) {
        EXPECT_EQ(placed.left, c.column1X) << cell << ": x of column 1";
      }
      if (row == 1 && column == 0) {
        EXPECT_EQ(placed.top, c.row1Y) << cell << ": y of row 1";
      }
      // Places come from the unrounded edge, so the error does not add up: at step 99 column 9
      // starts 9 * 75.75 = 681 pixels from the origin, not 9 * 75 = 675.
      if (c.step == 99 && column == 9) {
        EXPECT_EQ(placed.left, 946) << cell;
      }
      if (c.step == 99 && row == 9) {
        EXPECT_EQ(placed.top, 690) << cell;
      }
    }
    // Step 98 draws columns and rows 0 to 8, which makes 81 cells; a lastDrawn of -1 gives 0.
    EXPECT_EQ(drawnCount, (c.lastDrawn + 1) * (c.lastDrawn + 1)) << name;
  }
}

// The zoom's box is what a frame must restore and send: every pixel drawn lies in it, and with gems opaque
// to their edges the drawn pixels reach each of its sides.
TEST_F(BoardDrawingTest, ZoomedBoxIsWhatTheDrawnGemsCover) {
  Surface opaque(75, 75, 0);
  SurfaceFill(opaque, 0x00AA00);
  // Every kind becomes a solid square, so no see-through border can make the measured area smaller
  // than the gems' own squares.
  for (Surface* gem : sprites->surfaces) SurfaceCopyFrom(*gem, opaque, 0, 0);
  const Board board = DiagonalBoard();
  for (unsigned step = 0; step <= 100; ++step) {
    SurfaceFill(*device.backBuffer, Background);
    BoardDrawZoomed(board, BoardOriginX, BoardOriginY, *sprites, step);
    // Starts inside out, so the first drawn pixel sets all four sides. If nothing is drawn, right
    // stays 0, which is the sign tested below.
    SurfaceRect drawn{ScreenWidth, ScreenHeight, 0, 0};
    const Surface& frame = *device.backBuffer;
    for (int y = 0; y < frame.Height(); ++y) {
      for (int x = 0; x < frame.Width(); ++x) {
        if (frame.Pixel(x, y) == Background) continue;
        drawn = SurfaceRect{std::min(drawn.left, x), std::min(drawn.top, y), std::max(drawn.right, x + 1),
                            std::max(drawn.bottom, y + 1)};
      }
    }
    const SurfaceRect box = BoardZoomedBox(BoardOriginX, BoardOriginY, step);
    const std::string name = "step " + std::to_string(step);
    // An empty box may lie anywhere, so only its zero width or height is checked and its sides are
    // not compared.
    if (drawn.right == 0) {
      EXPECT_TRUE(box.right == box.left || box.bottom == box.top) << name << ": nothing drawn, the box is empty";
      continue;
    }
    EXPECT_EQ(box.left, drawn.left) << name;
    EXPECT_EQ(box.top, drawn.top) << name;
    EXPECT_EQ(box.right, drawn.right) << name;
    EXPECT_EQ(box.bottom, drawn.bottom) << name;
  }
}

}  // namespace
