// The real tessaly on a desktop of the test's own: an X server, a real window manager (openbox,
// xfwm4) and a panel with a strut along the bottom edge. Full screen covers the panel and keeps its
// picture through covering, minimising and focus changes; --window, maximised or made full screen by
// the window manager, shows the letterboxed picture and a click lands on the cell it shows; the results
// screen comes back after a cover.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "game/board.h"
#include "game/screen_layout.h"
#include "platform/screen/letterbox_internal.h"
#include "tests/support/desktop_parts.h"
#include "tests/support/game_process.h"
#include "tests/support/plain_pictures.h"
#include "tests/support/row_name.h"
#include "tests/support/screenshot.h"
#include "tests/support/x_server.h"

namespace {

using namespace std::chrono_literals;

// Colours no picture of the game's has.
constexpr std::uint32_t DockColor = 0x30FF90;
constexpr std::uint32_t CoverColor = 0x5A1E8C;
constexpr int DockHeight = 30;

// Where the game's logical pixel (x, y) lies on the screen, for a picture letterboxed into `place`.
struct Shown {
  DesktopClient::Place place;
  Letterbox box;

  // The window pixel at the logical pixel's middle, between its two mapped edges.
  int X(int logicalX) const {
    return place.x + box.picture.left +
           static_cast<int>((ScreenScaleEdge(box.scale, logicalX) + ScreenScaleEdge(box.scale, logicalX + 1)) / 2);
  }
  int Y(int logicalY) const {
    return place.y + box.picture.top +
           static_cast<int>((ScreenScaleEdge(box.scale, logicalY) + ScreenScaleEdge(box.scale, logicalY + 1)) / 2);
  }
};

bool IsGemColor(std::uint32_t color) { return play::KindOfColor(color) >= 0; }

// What the screen shows of the game, or what is wrong with it: every cell of the board shows a gem
// where the letterbox puts it, and no pixel of a cover is left anywhere, nor of the panel when the
// game is full screen. The cells' colours go to `cells`.
std::string GameShownWrong(const Screenshot& shot, const Shown& shown, bool panelShows,
                           std::vector<std::uint32_t>& cells) {
  cells.clear();
  if (shot.Empty()) return "no screenshot";
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x) {
      const std::uint32_t color = shot.At(x, y);
      if (color == DockColor && !panelShows) return "the panel shows at " + std::to_string(x) + "," + std::to_string(y);
      if (color == CoverColor) return "the cover is left at " + std::to_string(x) + "," + std::to_string(y);
    }
  for (int row = 0; row < BoardSize; ++row)
    for (int column = 0; column < BoardSize; ++column) {
      const int x = shown.X(BoardOriginX + CellSize * column + CellSize / 2);
      const int y = shown.Y(BoardOriginY + CellSize * row + CellSize / 2);
      if (x < 0 || y < 0 || x >= shot.width || y >= shot.height || !IsGemColor(shot.At(x, y)))
        return "no gem shown for cell " + std::to_string(column) + "," + std::to_string(row);
      cells.push_back(shot.At(x, y));
    }
  return "";
}

// The middle of the selection mark on the screen; false when none shows.
bool MarkMiddle(const Screenshot& shot, int& x, int& y) {
  int left = shot.width, top = shot.height, right = -1, bottom = -1;
  for (int row = 0; row < shot.height; ++row)
    for (int column = 0; column < shot.width; ++column)
      if (shot.At(column, row) == play::MarkColor) {
        left = std::min(left, column);
        right = std::max(right, column);
        top = std::min(top, row);
        bottom = std::max(bottom, row);
      }
  if (right < 0) return false;
  x = (left + right) / 2;
  y = (top + bottom) / 2;
  return true;
}

struct DesktopCase {
  const char* name;
  WindowManagerKind manager;
  const char* screen;
};

void PrintTo(const DesktopCase& row, std::ostream* out) { *out << row.name; }

class Desktop : public ::testing::TestWithParam<DesktopCase> {
 protected:
  Desktop() : server(GetParam().screen), client(server.display) {}

  void SetUp() override {
    ASSERT_FALSE(server.display.empty()) << "Xvfb did not start (scripts/setup installs it)";
    ASSERT_TRUE(client.Open());
    const std::string home = folder.Path() + "/desktop-home";
    std::filesystem::create_directories(home + "/.config");
    manager.Start(server.display, home, GetParam().manager.command);
    ASSERT_TRUE(WaitForWindowManager(client, 20s)) << GetParam().manager.name << " (scripts/setup test installs it)";
    client.MakeDock(DockHeight, DockColor);
    folder.Write("result", "");
  }

  // The game started as the menu would start it, its box closed; its window, or 0.
  Window StartGame(const std::vector<std::string>& arguments) {
    game.Start(TESSALY_EXECUTABLE, arguments, folder.Path(), [this] {
      folder.SetGameEnvironment();
      setenv("DISPLAY", server.display.c_str(), 1);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      unsetenv("SDL_VIDEODRIVER");
      if (std::freopen("/dev/null", "w", stderr) == nullptr) _exit(126);
    });
    if (!CloseIntroduction(server.display)) return 0;
    for (auto deadline = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < deadline;) {
      const std::string found = GameWindow(server.display);
      if (!found.empty()) return static_cast<Window>(std::stoul(found));
      std::this_thread::sleep_for(100ms);
    }
    return 0;
  }

  // Waits up to `bound` for the game's whole picture where the window now lies, the same board twice
  // in a row and without a line (the opening board replacement zooms); what was wrong last.
  std::string WaitForGame(Window window, std::chrono::seconds bound = 30s, bool panelShows = false) {
    std::string wrong = "never looked";
    std::vector<std::uint32_t> previous, cells;
    for (auto deadline = std::chrono::steady_clock::now() + bound; std::chrono::steady_clock::now() < deadline;) {
      Shown shown{client.PlaceOf(window), {}};
      if (!LetterboxFor(shown.place.width, shown.place.height, shown.box)) {
        wrong = "the window has no size";
      } else {
        wrong = GameShownWrong(TakeScreenshot(server.display), shown, panelShows, cells);
        Board board;
        for (int i = 0; wrong.empty() && i < CellCount; ++i) board.cells[i] = play::KindOfColor(cells[i]);
        // The board the game starts with is all one kind: the replacement has not begun yet.
        if (wrong.empty() && cells == previous && board.CountMatches() == 0) return "";
        if (wrong.empty()) wrong = "the board still moves";
      }
      previous = cells;
      std::this_thread::sleep_for(200ms);
    }
    return wrong;
  }

  template <typename Condition>
  bool WaitFor(Condition condition, std::chrono::seconds bound = 10s) {
    for (auto deadline = std::chrono::steady_clock::now() + bound; std::chrono::steady_clock::now() < deadline;) {
      if (condition()) return true;
      std::this_thread::sleep_for(100ms);
    }
    return condition();
  }

  XServer server;
  DesktopClient client;
  PlayFolder folder{play::SavePicturesAtEveryScale};  // 1920 x 1080 composes at 2x
  DesktopProgram manager;
  GameProcess game;
};

const DesktopCase FullScreenCases[] = {
    {"openbox_1024x768", WindowManagers[0], "1024x768x24"},
    {"openbox_1920x1080", WindowManagers[0], "1920x1080x24"},
    {"xfwm4_1024x768", WindowManagers[1], "1024x768x24"},
    {"xfwm4_1920x1080", WindowManagers[1], "1920x1080x24"},
};

class FullScreen : public Desktop {};

TEST_P(FullScreen, CoversThePanelAndKeepsItsPicture) {
  const Window window = StartGame({});
  ASSERT_NE(window, 0u);
  const int width = client.Width(), height = client.Height();
  ASSERT_TRUE(WaitFor([&] {
    const DesktopClient::Place place = client.PlaceOf(window);
    return place.x == 0 && place.y == 0 && place.width == width && place.height == height;
  })) << "the window does not cover the screen";
  EXPECT_TRUE(client.HasState(window, "_NET_WM_STATE_FULLSCREEN"));
  // At 1920 x 1080 the opening zoom is composed at 2x: twice as long as at 1x, and a sanitizer build on a
  // loaded machine was seen past 30 s.
  EXPECT_EQ(WaitForGame(window, 60s), "") << "at start";

  const Window cover = client.MakeWindow(width / 4, height / 4, width / 2, height / 2, CoverColor, "cover", true);
  client.Show(cover);
  EXPECT_TRUE(WaitFor([&] { return TakeScreenshot(server.display).At(width / 2, height / 2) == CoverColor; }));
  client.Hide(cover);
  EXPECT_EQ(WaitForGame(window), "") << "after a cover went away";

  client.Minimise(window);
  EXPECT_TRUE(WaitFor([&] { return TakeScreenshot(server.display).At(width / 2, height - 1) == DockColor; }))
      << "minimised, the panel shows again";
  client.Activate(window);
  EXPECT_EQ(WaitForGame(window), "") << "restored from a minimise";

  const Window other = client.MakeWindow(width / 3, height / 3, width / 3, height / 3, CoverColor, "another program");
  client.Show(other);
  client.Activate(other);
  EXPECT_TRUE(WaitFor([&] { return TakeScreenshot(server.display).At(width / 2, height / 2) == CoverColor; }))
      << "another program came to the front";
  client.Hide(other);
  client.Activate(window);
  EXPECT_EQ(WaitForGame(window), "") << "focus back from another program";
  EXPECT_TRUE(client.HasState(window, "_NET_WM_STATE_FULLSCREEN"));
}

INSTANTIATE_TEST_SUITE_P(Rows, FullScreen, ::testing::ValuesIn(FullScreenCases), RowName<DesktopCase>);

const DesktopCase WindowCases[] = {
    {"openbox", WindowManagers[0], "1600x1000x24"},
    {"xfwm4", WindowManagers[1], "1600x1000x24"},
};

class WindowOption : public Desktop {};

// The window manager's maximise and full screen: the picture letterboxed in the new size, and a click
// on a cell where the screen shows it selects that cell (its mark is drawn around it).
TEST_P(WindowOption, MaximisedAndFullScreenLetterboxAndClicksLandOnTheCellShown) {
  const Window window = StartGame({"--window"});
  ASSERT_NE(window, 0u);
  ASSERT_EQ(WaitForGame(window, 30s, true), "") << "at start";
  const DesktopClient::Place start = client.PlaceOf(window);
  EXPECT_EQ(start.width, ScreenWidth);
  EXPECT_EQ(start.height, ScreenHeight);

  struct Step {
    const char* name;
    const char* first;
    const char* second;
    bool panelShows;
  };
  const Step steps[] = {{"maximised", "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ", true},
                        {"full screen", "_NET_WM_STATE_FULLSCREEN", nullptr, false}};
  int column = 2;
  for (const Step& step : steps) {
    client.ChangeState(window, 1, step.first, step.second);
    ASSERT_TRUE(WaitFor([&] { return client.PlaceOf(window).height > ScreenHeight; })) << step.name;
    std::this_thread::sleep_for(300ms);  // the window manager may settle in more than one step
    EXPECT_EQ(WaitForGame(window, 30s, step.panelShows), "") << step.name;

    Shown shown{client.PlaceOf(window), {}};
    ASSERT_TRUE(LetterboxFor(shown.place.width, shown.place.height, shown.box));
    const int row = 7;
    const int x = shown.X(BoardOriginX + CellSize * column + CellSize / 2);
    const int y = shown.Y(BoardOriginY + CellSize * row + CellSize / 2);
    Capture("DISPLAY=" + server.display + " xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) +
            " click 1 2>&1");
    int markX = 0, markY = 0;
    EXPECT_TRUE(WaitFor([&] { return MarkMiddle(TakeScreenshot(server.display), markX, markY); }, 5s))
        << step.name << ": no mark after the click";
    const int tolerance = static_cast<int>(2 * shown.box.scale.number / shown.box.scale.unit) + 1;
    EXPECT_NEAR(markX, x, tolerance) << step.name << ": the mark stands around another column";
    EXPECT_NEAR(markY, y, tolerance) << step.name << ": the mark stands around another row";
    Capture("DISPLAY=" + server.display + " xdotool click 3 2>&1");  // lets go of the cell
    EXPECT_TRUE(WaitFor([&] { return !MarkMiddle(TakeScreenshot(server.display), markX, markY); }, 5s));

    client.ChangeState(window, 0, step.first, step.second);
    ASSERT_TRUE(WaitFor([&] { return client.PlaceOf(window).height == ScreenHeight; })) << step.name << " undone";
    column += 3;
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, WindowOption, ::testing::ValuesIn(WindowCases), RowName<DesktopCase>);

const DesktopCase ResultsCases[] = {
    {"openbox", WindowManagers[0], "1024x768x24"},
    {"xfwm4", WindowManagers[1], "1024x768x24"},
};

class ResultsScreen : public Desktop {};

// The results screen takes no input for its 10 s, but a window that covered it and went away leaves
// the results picture, not its own pixels.
TEST_P(ResultsScreen, ComesBackAfterACover) {
  const Window window = StartGame({});
  ASSERT_NE(window, 0u);
  ASSERT_EQ(WaitForGame(window), "") << "at start";
  const auto shows = [&](std::uint32_t color) {
    return WaitFor(
        [&] {
          const Screenshot now = TakeScreenshot(server.display);
          return !now.Empty() && now.At(ScreenWidth / 2, ScreenHeight / 2) == color && now.At(5, 5) == color;
        },
        3s);
  };
  ASSERT_TRUE(PressQUntil(server.display, [](const Screenshot& now) { return now.At(5, 5) == play::ResultsColor; }));
  const Window cover = client.MakeWindow(0, 0, ScreenWidth, ScreenHeight, CoverColor, "cover", true);
  client.Show(cover);
  EXPECT_TRUE(shows(CoverColor)) << "the cover never showed";
  client.Hide(cover);
  EXPECT_TRUE(shows(play::ResultsColor)) << "the results screen did not come back";
  EXPECT_EQ(game.WaitForExit(15s), 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, ResultsScreen, ::testing::ValuesIn(ResultsCases), RowName<DesktopCase>);

}  // namespace
