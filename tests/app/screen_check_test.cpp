// Whole games under an X server of the test's own, in the check mode: after every present the window is
// read back from the server and compared with the whole composition at the window's resolution in its
// letterbox, while the frames go out as the game sends them (only the rectangles that changed). Run on
// three desktops, and shown to fail when a fault is put in what reaches the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

#include "app/game_objects.h"
#include "app/main_loop.h"
#include "tests/support/frame_check.h"
#include "game/board.h"
#include "game/screen_layout.h"
#include "platform/screen/window.h"
#include "platform/sound/music.h"
#include "platform/system/clock.h"
#include "platform/test_doors.h"
#include "tests/support/board_moves.h"
#include "tests/support/plain_pictures.h"
#include "tests/support/x_server.h"

namespace {

constexpr int ZoomFrames = 200;  // the opening board replacement

std::function<void(int)> onPresent;
int presents = 0;

void SeeFrame(const Surface&) {
  ++presents;
  if (onPresent) onPresent(presents);
}

Message LeftUpOnCell(int column, int row) {
  return {MessageKind::LeftButtonUp, 0, BoardOriginX + CellSize * column + CellSize / 2,
          BoardOriginY + CellSize * row + CellSize / 2, 0};
}

// Faults in what reaches the window, as a broken drawing or present would make them.
int NoFault(SurfaceRect*, int count, int) { return count; }

// The numbers' boxes (left of the board) handed to the present 64 pixels too narrow.
int HudTooNarrow(SurfaceRect* rects, int count, int) {
  for (int i = 0; i < count; ++i) {
    if (rects[i].right <= BoardOriginX && rects[i].right - rects[i].left > 64) rects[i].left += 64;
  }
  return count;
}

// One 64 x 16 area of the board never sent: every rectangle is sent without it.
int TileNeverSent(SurfaceRect* rects, int count, int capacity) {
  constexpr SurfaceRect tile{576, 384, 640, 400};
  SurfaceRect kept[128];
  int n = 0;
  for (int i = 0; i < count; ++i) {
    const SurfaceRect& r = rects[i];
    const bool meets = r.left < tile.right && tile.left < r.right && r.top < tile.bottom && tile.top < r.bottom;
    if (!meets) {
      kept[n++] = r;
      continue;
    }
    const SurfaceRect pieces[4] = {{r.left, r.top, r.right, tile.top},
                                   {r.left, tile.bottom, r.right, r.bottom},
                                   {r.left, std::max(r.top, tile.top), tile.left, std::min(r.bottom, tile.bottom)},
                                   {tile.right, std::max(r.top, tile.top), r.right, std::min(r.bottom, tile.bottom)}};
    for (const SurfaceRect& piece : pieces) {
      if (piece.left < piece.right && piece.top < piece.bottom && n < 128) kept[n++] = piece;
    }
  }
  n = std::min(n, capacity);
  for (int i = 0; i < n; ++i) rects[i] = kept[i];
  return n;
}

// A vanishing frame's cells are whole cells, three or more: the first of them is left out.
int VanishCellLeftOut(SurfaceRect* rects, int count, int) {
  int cells = 0;
  int first = -1;
  for (int i = 0; i < count; ++i) {
    if (rects[i].right - rects[i].left == CellSize && rects[i].bottom - rects[i].top == CellSize &&
        rects[i].left >= BoardOriginX) {
      if (first < 0) first = i;
      ++cells;
    }
  }
  if (cells < 3) return count;
  for (int i = first; i + 1 < count; ++i) rects[i] = rects[i + 1];
  return count - 1;
}

struct Run {
  const char* name;
  const char* screen;
  int (*fault)(SurfaceRect* rects, int count, int capacity);
  bool caught;  // the check must see the fault on the screen
};

const Run Runs[] = {
    {"own_size", "1024x768x24", NoFault, false},
    {"wider_1920x1080", "1920x1080x24", NoFault, false},
    {"wider_2560x1440", "2560x1440x24", NoFault, false},
    {"hud_box_too_narrow", "1280x1024x24", HudTooNarrow, true},
    {"a_tile_never_sent", "1280x1024x24", TileNeverSent, true},
    {"a_vanish_cell_left_out", "1280x1024x24", VanishCellLeftOut, true},
};

void PrintTo(const Run& run, std::ostream* out) { *out << run.name; }

class ScreenCheck : public ::testing::TestWithParam<Run> {
 protected:
  ScreenCheck() : server(GetParam().screen) {}
  void SetUp() override {
    ASSERT_FALSE(server.display.empty()) << "Xvfb did not start (scripts/setup installs it)";
    setenv("DISPLAY", server.display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ClockUseVirtual(100000);
    MessageBoxAnswerAtOnce(1);
    MusicUseFakeSink();
    ScreenSetPresentHook(SeeFrame);
    ScreenSetTouchedFilter(GetParam().fault);
    presents = 0;
    gameState = GameState{};
    FrameCheckSetEnabled(true);
  }
  void TearDown() override {
    FrameCheckSetEnabled(false);
    ScreenSetTouchedFilter(nullptr);
    ScreenSetPresentHook(nullptr);
    onPresent = nullptr;
    ClockUseReal();
    MessageBoxAnswerAtOnce(0);
  }
  XServer server;
  PlayFolder folder{play::SavePictures};
};

// A game with a selection moved about, a scoring move and its cascade, the numbers running, then Q.
TEST_P(ScreenCheck, WhatTheWindowShowsIsTheWholeComposition) {
  // A background that differs from point to point, so that a stale pixel shows.
  Surface patterned(ScreenWidth, ScreenHeight, 0);
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x) patterned.Row(y)[x] = static_cast<std::uint32_t>(x * 0x0301 + y * 0x050700);
  ASSERT_TRUE(folder.Save(patterned, "res/background"));
  // The large set the pictures are made from for the larger desktops.
  play::SaveEnlargedPictures(folder);
  int swappedAt = 0;
  onPresent = [&](int n) {
    if (n == ZoomFrames + 2) WindowInjectMessage(LeftUpOnCell(0, 0));
    if (n == ZoomFrames + 4) WindowInjectMessage(LeftUpOnCell(5, 6));  // the mark moves
    if (n == ZoomFrames + 6) {
      WindowInjectMessage({MessageKind::RightButtonUp, 0, 5, 5, 0});
      Move move;
      ASSERT_TRUE(FindMove(*board, true, move));
      WindowInjectMessage(LeftUpOnCell(move.column, move.row));
      WindowInjectMessage(LeftUpOnCell(move.toColumn, move.toRow));
      swappedAt = n;
    }
    if (swappedAt > 0 && gameState.clearedCount != 0) {
      swappedAt = -n;  // the cascade is over: a few frames of the bar running, then the end
    }
    if (swappedAt < 0 && n == -swappedAt + 20) WindowInjectMessage({MessageKind::KeyUp, KeyQ, 0, 0, 0});
  };
  ASSERT_EQ(RunGame(), 0);
  ASSERT_LT(swappedAt, 0) << "the scoring move never ended its cascade";
  EXPECT_EQ(FrameCheckDiffering(), 0) << "the back buffer, of " << FrameCheckCompared() << " frames";
  EXPECT_GE(FrameCheckScreensCompared(), ZoomFrames + 75 + 20) << "screens read back: every frame of play";
  EXPECT_LT(presents, ZoomFrames + 40 + 76 * 20) << "the game ran on past its end";
  if (GetParam().caught) {
    EXPECT_GT(FrameCheckScreensDiffering(), 0) << "the fault never showed on the screen";
  } else {
    EXPECT_EQ(FrameCheckScreensDiffering(), 0) << "of " << FrameCheckScreensCompared() << " screens";
  }
}

INSTANTIATE_TEST_SUITE_P(Runs, ScreenCheck, ::testing::ValuesIn(Runs),
                         [](const ::testing::TestParamInfo<Run>& row) { return std::string(row.param.name); });

}  // namespace
