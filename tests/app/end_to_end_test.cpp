// The real tessaly under an X server of the test's own, driven as a player would:
// close the introductory box, read the board off the screen, make a move with
// real clicks, quit, and find the score in "result" after the results screen.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "game/board.h"
#include "game/screen_layout.h"
#include "platform/surface.h"
#include "platform/text.h"
#include "play_folder.h"
#include "tests/support/board_moves.h"
#include "tests/support/game_process.h"
#include "tests/support/screenshot.h"
#include "tests/support/x_server.h"

namespace {

using namespace std::chrono_literals;

// The board as the screen shows it; false while any cell shows no gem colour.
bool ReadBoard(const Screenshot& shot, Board& board) {
  if (shot.width != ScreenWidth || shot.height != ScreenHeight) return false;
  for (int row = 0; row < BoardSize; ++row)
    for (int column = 0; column < BoardSize; ++column) {
      const int kind = play::KindOfColor(
          shot.At(BoardOriginX + CellSize * column + CellSize / 2, BoardOriginY + CellSize * row + CellSize / 2));
      if (kind < 0) return false;
      board.cells[row * BoardSize + column] = kind;
    }
  return true;
}

// Reads the number that the game wrote with its right end at (HudRight, top) by
// writing candidates with the same font over the same ground, right to left. A
// candidate is compared over its own cells and one more to its left, which must
// be bare ground once the whole number has been read.
std::string ReadHudNumber(const Screenshot& shot, int top) {
  Font* font = FontCreate("Courier New", HudCellHeight, 900);
  if (font == nullptr) return "?";
  const int advance = FontMeasure(*font, "0", 1);
  const auto errorOf = [&](const std::string& text) {
    Surface scratch(HudRight + 20, 64, 0);
    SurfaceFill(scratch, play::BackgroundColor);
    TextWriteRight(scratch, *font, HudRight, 0, text.data(), static_cast<int>(text.size()));
    long error = 0;
    for (int y = 0; y < 64; ++y)
      for (int x = std::max(0, HudRight - advance * static_cast<int>(text.size() + 1)); x < HudRight + 10; ++x) {
        const std::uint32_t a = scratch.Pixel(x, y), b = shot.At(x, top + y);
        for (int shift = 0; shift < 24; shift += 8)
          error += std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
      }
    return error;
  };
  std::string number;
  while (number.size() < 11 && (number.empty() || errorOf(number) != 0)) {
    std::string best;
    long bestError = -1;
    for (const char c : std::string("0123456789-")) {
      const long error = errorOf(c + number);
      if (bestError < 0 || error < bestError) {
        bestError = error;
        best = c + number;
      }
    }
    number = best;
  }
  FontDelete(font);
  return number;
}

class EndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(server.display.empty()) << "Xvfb did not start (scripts/setup installs it)";
    folder.Write("result", "-1 (Level 1)");
  }

  void StartGame() {
    game.Start(TESSALY_EXECUTABLE, {}, folder.Path(), [this] {
      folder.SetGameEnvironment();
      setenv("DISPLAY", server.display.c_str(), 1);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      unsetenv("SDL_VIDEODRIVER");
    });
  }

  // Waits for a board standing still with every cell shown (the first frames zoom).
  bool WaitForStillBoard(Board& board, Screenshot& shot) {
    Board previous{};
    bool havePrevious = false;
    for (auto deadline = std::chrono::steady_clock::now() + 30s; std::chrono::steady_clock::now() < deadline;) {
      shot = TakeScreenshot(server.display);
      Board seen;
      if (ReadBoard(shot, seen)) {
        bool same = havePrevious;
        for (int i = 0; same && i < CellCount; ++i) same = seen.cells[i] == previous.cells[i];
        if (same && seen.CountMatches() == 0) {
          board = seen;
          return true;
        }
        previous = seen;
        havePrevious = true;
      } else {
        havePrevious = false;
      }
      std::this_thread::sleep_for(300ms);
    }
    return false;
  }

  void Click(int column, int row) {
    const int x = BoardOriginX + CellSize * column + CellSize / 2, y = BoardOriginY + CellSize * row + CellSize / 2;
    Capture("DISPLAY=" + server.display + " xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) +
            " click 1 2>&1");
    std::this_thread::sleep_for(100ms);
  }

  XServer server;
  PlayFolder folder{play::SavePictures};
  GameProcess game;
};

TEST_F(EndToEnd, RealMoveThenQuitKeepsTheScore) {
  StartGame();
  ASSERT_TRUE(CloseIntroduction(server.display)) << "the introductory box never showed";
  Board board;
  Screenshot shot;
  ASSERT_TRUE(WaitForStillBoard(board, shot)) << "no board came to rest";

  Move move;
  ASSERT_TRUE(FindMove(board, true, move)) << "the board on screen has no move";
  Click(move.column, move.row);
  Click(move.toColumn, move.toRow);
  std::this_thread::sleep_for(1500ms);  // at least one vanishing run of 0.75 s
  Board after;
  ASSERT_TRUE(WaitForStillBoard(after, shot));
  const std::string score = ReadHudNumber(shot, HudTops[1]);
  ASSERT_GT(std::atoi(score.c_str()), 0) << "the move scored nothing: \"" << score << '"';
  EXPECT_EQ(ReadHudNumber(shot, HudTops[0]), "1") << "level";

  ASSERT_FALSE(GameWindow(server.display).empty()) << "the game window has no such title";
  ASSERT_TRUE(PressQUntil(server.display, [](const Screenshot& now) { return now.At(5, 5) == play::ResultsColor; }))
      << "Q never brought the results screen";
  EXPECT_EQ(game.WaitForExit(30s), 0) << "the game did not end after Q and its results screen";
  EXPECT_EQ(folder.Read("result"), score + " (Level 1)");
}

TEST_F(EndToEnd, CloseRequestEndsTheGameTheSameWay) {
  StartGame();
  ASSERT_TRUE(CloseIntroduction(server.display));
  Board board;
  Screenshot shot;
  ASSERT_TRUE(WaitForStillBoard(board, shot));
  kill(game.pid, SIGTERM);
  EXPECT_EQ(game.WaitForExit(30s), 0);
  EXPECT_EQ(folder.Read("result"), "0 (Level 1)") << "0 beats the stored -1";
}

// --window: a 1024 x 768 window of its own on a larger screen, instead of the whole screen.
TEST(WindowOption, PlaysInA1024By768Window) {
  XServer server("1280x1024x24");
  ASSERT_FALSE(server.display.empty());
  PlayFolder folder{play::SavePictures};
  GameProcess game;
  game.Start(TESSALY_EXECUTABLE, {"--window"}, folder.Path(), [&] {
    folder.SetGameEnvironment();
    setenv("DISPLAY", server.display.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("SDL_VIDEODRIVER");
  });
  ASSERT_TRUE(CloseIntroduction(server.display));
  std::string geometry;
  for (int attempt = 0; attempt < 50 && geometry.find("1024x768") == std::string::npos; ++attempt) {
    std::this_thread::sleep_for(100ms);
    const std::string window = GameWindow(server.display);
    if (!window.empty()) geometry = Capture("DISPLAY=" + server.display + " xdotool getwindowgeometry " + window);
  }
  EXPECT_NE(geometry.find("Geometry: 1024x768"), std::string::npos) << geometry;
}

}  // namespace

namespace {

// Without any display the game says so and fails, instead of running blind and reporting success.
TEST(NoDisplay, TheGameSaysSoAndExitsWithStatusOne) {
  PlayFolder folder{play::SavePictures};
  folder.Write("result", "7 (Level 1)");
  const std::string said = Capture("env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy " +
                                   folder.GameEnvironment() + TESSALY_EXECUTABLE + " 2>&1; echo \"status $?\"");
  EXPECT_NE(said.find("no window could be opened"), std::string::npos) << said;
  EXPECT_NE(said.find("status 1"), std::string::npos) << said;
  EXPECT_EQ(folder.Read("result"), "7 (Level 1)");
}

}  // namespace
