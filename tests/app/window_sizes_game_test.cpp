// Whole games headless on desktops of many sizes, and in a window resized between them: every frame is
// drawn at the window's own resolution, and each frame composed from its changed rectangles equals a
// whole composition at that size (the check mode), every gem lies inside its cell's window box, and every
// window pixel of the board clicks the cell whose box holds it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "app/game_objects.h"
#include "app/main_loop.h"
#include "app/window_proc.h"
#include "tests/support/frame_check.h"
#include "game/board.h"
#include "game/screen_layout.h"
#include "geometry/screen_scale.h"
#include "platform/screen/letterbox_internal.h"
#include "platform/screen/window.h"
#include "platform/sound/music.h"
#include "platform/system/clock.h"
#include "platform/test_doors.h"
#include "tests/support/board_moves.h"
#include "tests/support/plain_pictures.h"
#include "tests/support/row_name.h"

namespace {

std::function<void(int, const Surface&)> onPresent;
int presents = 0;

void SeeFrame(const Surface& frame) {
  ++presents;
  if (onPresent) onPresent(presents, frame);
}

constexpr int ZoomFrames = 200;

struct SizeCase {
  const char* name;
  int width, height;
  std::int32_t windowed;
  int resizes[2][3];  // at frame n (0: none), the window is made width x height
};

const SizeCase sizeCases[] = {
    {"Desktop800x600", 800, 600, 0, {}},
    {"Desktop1280x1024", 1280, 1024, 0, {}},
    {"Desktop1366x768", 1366, 768, 0, {}},
    {"Desktop1920x1080", 1920, 1080, 0, {}},
    {"Desktop2560x1440", 2560, 1440, 0, {}},
    {"Desktop3840x2160", 3840, 2160, 0, {}},
    // Made larger during the opening zoom, smaller on the board at rest.
    {"WindowResized", 1024, 768, 1, {{100, 1920, 1080}, {202, 800, 600}}},
};

// The logical screen's box of a cell mapped to the frame, by the one rule.
SurfaceRect CellBox(ScreenScale s, int index) {
  const int left = BoardOriginX + CellSize * (index % BoardSize), top = BoardOriginY + CellSize * (index / BoardSize);
  return SurfaceRect{static_cast<int>(ScreenScaleEdge(s, left)), static_cast<int>(ScreenScaleEdge(s, top)),
                     static_cast<int>(ScreenScaleEdge(s, left + CellSize)),
                     static_cast<int>(ScreenScaleEdge(s, top + CellSize))};
}

// On a still board: each cell's box holds the background and one gem colour, the board's kind for the
// cell; the board's box outside the cells (its margin) holds no gem colour. The first fault, or nothing.
std::string GemsInTheirCells(const Surface& frame, ScreenScale s) {
  for (int index = 0; index < CellCount; ++index) {
    const SurfaceRect box = CellBox(s, index);
    int gem = 0;
    for (int y = box.top; y < box.bottom; ++y)
      for (int x = box.left; x < box.right; ++x) {
        const std::uint32_t pixel = frame.Pixel(x, y);
        if (pixel == play::BackgroundColor) continue;
        if (play::KindOfColor(pixel) != board->cells[index]) {
          return "cell " + std::to_string(index) + " shows " + std::to_string(pixel) + " at " + std::to_string(x) + "," +
                 std::to_string(y);
        }
        ++gem;
      }
    const int side = box.right - box.left;
    if (gem < (side - 2) * (side - 2)) return "cell " + std::to_string(index) + " has too little of its gem";
  }
  const SurfaceRect first = CellBox(s, 0), last = CellBox(s, CellCount - 1);
  for (int y = first.top - 3; y < last.bottom + 3; ++y)
    for (int x = first.left - 3; x < last.right + 3; ++x) {
      const bool inCells = x >= first.left && x < last.right && y >= first.top && y < last.bottom;
      if (!inCells && play::KindOfColor(frame.Pixel(x, y)) >= 0) {
        return "a gem's colour outside the cells at " + std::to_string(x) + "," + std::to_string(y);
      }
    }
  return "";
}

// Every window pixel of the board's picture, clicked, acts on the cell whose box holds it.
std::string ClicksActOnTheCellShown(int width, int height) {
  Letterbox box{};
  if (!LetterboxFor(width, height, box)) return "no picture";
  for (int index = 0; index < CellCount; ++index) {
    const SurfaceRect cell = CellBox(box.scale, index);
    for (int y = cell.top; y < cell.bottom; ++y)
      for (int x = cell.left; x < cell.right; ++x) {
        std::int32_t lx = box.picture.left + x, ly = box.picture.top + y, column = -1, row = -1;
        LetterboxToLogical(box, lx, ly);
        if (!BoardCellAt(lx, ly, column, row) || row * BoardSize + column != index) {
          return "window pixel " + std::to_string(x) + "," + std::to_string(y) + " of cell " + std::to_string(index) +
                 " clicks " + std::to_string(column) + "," + std::to_string(row);
        }
      }
  }
  return "";
}

Message LeftUpOnCell(int column, int row) {
  return {MessageKind::LeftButtonUp, 0, BoardOriginX + CellSize * column + CellSize / 2,
          BoardOriginY + CellSize * row + CellSize / 2, 0};
}

class WindowSizes : public ::testing::TestWithParam<SizeCase> {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("DISPLAY");
    MusicUseFakeSink();
    ScreenSetPresentHook(SeeFrame);
    FrameCheckSetEnabled(true);
  }
  void TearDown() override {
    FrameCheckSetEnabled(false);
    ScreenSetPresentHook(nullptr);
    WindowMakeAtSize(0, 0);
    onPresent = nullptr;
    ClockUseReal();
    MessageBoxAnswerAtOnce(0);
  }
  PlayFolder folder{play::SavePicturesAtEveryScale};
};

TEST_P(WindowSizes, PartsEqualWholesGemsStayInTheirCellsAndClicksHitTheCellShown) {
  const SizeCase& row = GetParam();
  WindowMakeAtSize(row.width, row.height);
  ClockUseVirtual(100000);
  MessageBoxAnswerAtOnce(1);
  presents = 0;
  gameState = GameState{};
  int width = row.width, height = row.height, wrongSize = 0, cellsChecked = 0, resultsResized = 0;
  int lastWidth = 0, lastHeight = 0;
  std::uint32_t lastCorner = 0;
  std::string fault;
  onPresent = [&](int n, const Surface& frame) {
    lastWidth = frame.Width();
    lastHeight = frame.Height();
    lastCorner = frame.Pixel(5, 5);
    // A window resized on the results screen: the screen is drawn again at the new size.
    if (row.windowed != 0 && resultsResized == 0 && frame.Pixel(5, 5) == play::ResultsColor) {
      resultsResized = n;
      ASSERT_TRUE(WindowResize(1280, 1024));
      width = 1280;
      height = 1024;
      return;
    }
    Letterbox box{};
    ASSERT_TRUE(LetterboxFor(width, height, box));
    if (frame.Width() != box.picture.right - box.picture.left || frame.Height() != box.picture.bottom - box.picture.top) {
      ++wrongSize;  // the frame drawn just before a resize was said: the next is drawn whole at the new size
    } else if ((n == ZoomFrames + 1 || n == ZoomFrames + 4) && fault.empty()) {
      fault = GemsInTheirCells(frame, box.scale);
      ++cellsChecked;
    }
    for (const auto& resize : row.resizes) {
      if (resize[0] != n) continue;
      ASSERT_TRUE(WindowResize(resize[1], resize[2]));
      width = resize[1];
      height = resize[2];
    }
    if (n == ZoomFrames + 5) {
      Move move;
      ASSERT_TRUE(FindMove(*board, true, move));
      WindowInjectMessage(LeftUpOnCell(move.column, move.row));
      WindowInjectMessage(LeftUpOnCell(move.toColumn, move.toRow));
    }
    if (n == ZoomFrames + 110) WindowInjectMessage(LeftUpOnCell(4, 6));  // a mark that stays
    if (n == ZoomFrames + 130) WindowInjectMessage({MessageKind::KeyUp, KeyQ, 0, 0, 0});
  };
  GameOptions options;
  options.window = row.windowed;
  EXPECT_EQ(RunGame(options), 0);
  EXPECT_EQ(fault, "") << row.name;
  if (row.windowed != 0) {
    EXPECT_GT(resultsResized, 0) << "no results screen seen";
    EXPECT_EQ(lastWidth, 1280) << "the results screen after its window was made 1280 x 1024";
    EXPECT_EQ(lastHeight, 960);
    EXPECT_EQ(lastCorner, play::ResultsColor);
  }
  EXPECT_EQ(cellsChecked, 2) << row.name;
  int resized = 0;
  for (const auto& resize : row.resizes) resized += resize[0] != 0 ? 1 : 0;
  EXPECT_LE(wrongSize, resized) << row.name << ": frames not the picture's size";
  EXPECT_GE(presents, ZoomFrames + 130);
  EXPECT_EQ(FrameCheckDiffering(), 0) << "of " << FrameCheckCompared() << " frames composed in part, " << row.name;
  EXPECT_GE(FrameCheckCompared(), ZoomFrames);
  EXPECT_EQ(ClicksActOnTheCellShown(row.width, row.height), "") << row.name;
  for (const auto& resize : row.resizes) {
    if (resize[0] != 0) {
      EXPECT_EQ(ClicksActOnTheCellShown(resize[1], resize[2]), "") << row.name;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, WindowSizes, ::testing::ValuesIn(sizeCases), RowName<WindowSizes::ParamType>);

}  // namespace
