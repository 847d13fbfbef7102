// The real tessaly under an X server of the test's own, driven as a player would:
// close the introductory box, read the board off the screen, make a move with
// real clicks, quit, and find the score in "result" after the results screen.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "game/board.h"
#include "game/game_files.h"
#include "game/screen_layout.h"
#include "platform/screen/surface.h"
#include "platform/test_doors.h"
#include "platform/screen/text.h"
#include "tests/support/board_moves.h"
#include "tests/support/game_process.h"
#include "tests/support/level_sound.h"
#include "tests/support/loopback_server.h"
#include "tests/support/plain_pictures.h"
#include "tests/support/row_name.h"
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

// "<score> (Level <n>)" with n at least `lowestLevel`: a move's cascade may fill the time bar, and the
// level then rises on the next tick, after the screen was read.
::testing::AssertionResult IsKeptScore(const std::string& text, const std::string& score, int lowestLevel) {
  const std::string head = score + " (Level ";
  if (text.compare(0, head.size(), head) != 0 || text.empty() || text.back() != ')')
    return ::testing::AssertionFailure() << '"' << text << "\" is not \"" << head << "n)\"";
  const std::string level = text.substr(head.size(), text.size() - head.size() - 1);
  if (level.empty() || level.find_first_not_of("0123456789") != std::string::npos || std::stoi(level) < lowestLevel)
    return ::testing::AssertionFailure() << '"' << text << "\" has no level of " << lowestLevel << " or more";
  return ::testing::AssertionSuccess();
}

class EndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(server.display.empty()) << "Xvfb did not start (scripts/setup installs it)";
    folder.Write("result", "-1 (Level 1)");
  }

  // The game in the play folder on the test's display; `prepare` runs in the new process just before
  // the game starts (environment, standard descriptors).
  void StartGame(const std::function<void()>& prepare = {}) {
    game.Start(TESSALY_EXECUTABLE, {}, folder.Path(), [this, prepare] {
      folder.SetGameEnvironment();
      setenv("DISPLAY", server.display.c_str(), 1);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      unsetenv("SDL_VIDEODRIVER");
      if (prepare) prepare();
    });
  }

  // What the game says on standard error goes to `said` in the play folder (call inside StartGame).
  void SayIntoFile() const {
    if (std::freopen((folder.Path() + "/said").c_str(), "w", stderr) == nullptr) _exit(126);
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

  // A move that scores, made with real clicks on a board read off the screen; the score as shown (or
  // what went wrong), and the screen after the move.
  std::string PlayScoringMove(Screenshot& shot) {
    Board board;
    if (!WaitForStillBoard(board, shot)) return "no board came to rest";
    Move move;
    if (!FindMove(board, true, move)) return "the board on screen has no move";
    Click(move.column, move.row);
    Click(move.toColumn, move.toRow);
    std::this_thread::sleep_for(1500ms);  // at least one vanishing run of 0.75 s
    Board after;
    if (!WaitForStillBoard(after, shot)) return "no board came to rest after the move";
    return ReadHudNumber(shot, HudTops[1]);
  }

  // Q until the results screen shows.
  bool QuitWithQ() {
    return PressQUntil(server.display, [](const Screenshot& now) { return now.At(5, 5) == play::ResultsColor; });
  }

  XServer server;
  PlayFolder folder{play::SavePictures};
  GameProcess game;
};

TEST_F(EndToEnd, RealMoveThenQuitKeepsTheScore) {
  StartGame();
  ASSERT_TRUE(CloseIntroduction(server.display)) << "the introductory box never showed";
  Screenshot shot;
  const std::string score = PlayScoringMove(shot);
  ASSERT_GT(std::atoi(score.c_str()), 0) << "the move scored nothing: \"" << score << '"';
  const int level = std::atoi(ReadHudNumber(shot, HudTops[0]).c_str());
  EXPECT_GE(level, 1) << "level";

  ASSERT_FALSE(GameWindow(server.display).empty()) << "the game window has no such title";
  ASSERT_TRUE(QuitWithQ()) << "Q never brought the results screen";
  EXPECT_EQ(game.WaitForExit(30s), 0) << "the game did not end after Q and its results screen";
  EXPECT_TRUE(IsKeptScore(folder.Read("result"), score, level));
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

// The end signals before the window opens: the process ends at once, as any program's would, with
// "result" untouched; a SIGHUP ignored at start (nohup) stays ignored, and the game plays on.
struct EarlySignal {
  const char* name;
  int number;
  bool ignoredAtStart;
  int status;  // of the game; -1: still running a second later
};

void PrintTo(const EarlySignal& row, std::ostream* out) { *out << row.name; }

constexpr EarlySignal EarlySignals[] = {
    {"TermWhileTheBoxIsUp", SIGTERM, false, 128 + SIGTERM},
    {"InterruptWhileTheBoxIsUp", SIGINT, false, 128 + SIGINT},
    {"HangupWhileTheBoxIsUp", SIGHUP, false, 128 + SIGHUP},
    {"HangupUnderNohup", SIGHUP, true, -1},
};

// Processes of the game on display (other tests' games run beside it on displays of their own).
int GamesOnDisplay(const std::string& display) {
  int count = 0;
  const std::string wanted = "DISPLAY=" + display + '\0';
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    if (ReadFile(entry.path() / "comm") != "tessaly\n") continue;
    const std::string environment = ReadFile(entry.path() / "environ") + '\0';
    if (environment.find(wanted) != std::string::npos) ++count;
  }
  return count;
}

class EndSignal : public EndToEnd, public ::testing::WithParamInterface<EarlySignal> {};

TEST_P(EndSignal, BeforeTheWindowEndsTheProcess) {
  const EarlySignal& row = GetParam();
  StartGame([&row] {
    if (row.ignoredAtStart) signal(row.number, SIG_IGN);
  });
  ASSERT_TRUE(WaitForIntroduction(server.display)) << "the introductory box never showed";
  kill(game.pid, row.number);
  EXPECT_EQ(game.WaitForExit(1s), row.status);
  if (row.status >= 0) {
    // The box is the game's own: it goes with the process, nothing of it is left on the screen.
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(IntroductionBox(server.display), "") << "the box outlived the game";
    EXPECT_EQ(GamesOnDisplay(server.display), 0) << "a process of the game is left";
  }
  if (row.status < 0) {
    ASSERT_TRUE(CloseIntroduction(server.display));
    Board board;
    Screenshot shot;
    ASSERT_TRUE(WaitForStillBoard(board, shot)) << "no board after an ignored hangup";
    kill(game.pid, SIGTERM);
    EXPECT_EQ(game.WaitForExit(30s), 0);
  }
  EXPECT_EQ(folder.Read("result"), row.status < 0 ? "0 (Level 1)" : "-1 (Level 1)");
}

INSTANTIATE_TEST_SUITE_P(Rows, EndSignal, ::testing::ValuesIn(EarlySignals), RowName<EarlySignal>);

// An end signal once the window is open (a logout's SIGTERM) keeps the score and ends the game within
// 2 s, in play, while gems vanish or on the results screen; a second one ends it at once. The bounds have
// a second's slack (0.5 s for "at once") for a loaded machine.
struct LateSignal {
  const char* name;
  bool scoringMove;   // made 0.15 s before the signal, while its gems vanish
  bool resultsFirst;  // Q, and the results screen shown for a second, before the signal
  bool second;        // another signal 0.1 s after the first
};

void PrintTo(const LateSignal& row, std::ostream* out) { *out << row.name; }

constexpr LateSignal LateSignals[] = {
    {"InPlay", false, false, false},
    {"WhileGemsVanish", true, false, false},
    {"DuringTheResults", false, true, false},
    {"TwiceDuringTheResults", false, true, true},
};

class EndSignalInPlay : public EndToEnd, public ::testing::WithParamInterface<LateSignal> {};

TEST_P(EndSignalInPlay, EndsTheGameWithinTwoSeconds) {
  const LateSignal& row = GetParam();
  StartGame();
  ASSERT_TRUE(CloseIntroduction(server.display)) << "the introductory box never showed";
  Board board;
  Screenshot shot;
  ASSERT_TRUE(WaitForStillBoard(board, shot)) << "no board came to rest";
  if (row.scoringMove) {
    Move move;
    ASSERT_TRUE(FindMove(board, true, move));
    Click(move.column, move.row);
    Click(move.toColumn, move.toRow);
    std::this_thread::sleep_for(150ms);
  }
  if (row.resultsFirst) {
    ASSERT_TRUE(QuitWithQ()) << "Q never brought the results screen";
    std::this_thread::sleep_for(1s);
  }
  const auto signalled = std::chrono::steady_clock::now();
  kill(game.pid, SIGTERM);
  std::chrono::steady_clock::time_point insisted = signalled;
  if (row.second) {
    std::this_thread::sleep_for(100ms);
    insisted = std::chrono::steady_clock::now();
    kill(game.pid, SIGTERM);
  }
  int status = -1;  // looked at every 10 ms: the bounds are tighter than WaitForExit's steps
  while (waitpid(game.pid, &status, WNOHANG) != game.pid && std::chrono::steady_clock::now() - signalled < 30s)
    std::this_thread::sleep_for(10ms);
  const auto ended = std::chrono::steady_clock::now();
  ASSERT_TRUE(WIFEXITED(status)) << "still running, or killed";
  game.pid = -1;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_LE(ended - signalled, 3s) << "2 s and a second's slack";
  if (row.second) {
    EXPECT_LE(ended - insisted, 500ms) << "the second signal";
  }
  if (row.scoringMove) {
    EXPECT_GT(std::atoi(folder.Read("result").c_str()), 0) << '"' << folder.Read("result") << "\": the move's points";
  } else {
    EXPECT_EQ(folder.Read("result"), "0 (Level 1)") << "0 beats the stored -1";
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, EndSignalInPlay, ::testing::ValuesIn(LateSignals), RowName<LateSignal>);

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

// A window made wider than 8192 pixels (one across three screens) shows its picture in its middle, drawn
// at the window's scale: 9000 x 1000 holds a 1333 x 1000 picture from column 3833.
TEST(WindowOption, AWindowWiderThan8192ShowsItsPicture) {
  XServer server("9200x1100x24");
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
  std::string window;
  for (int attempt = 0; attempt < 50 && window.empty(); ++attempt) {
    std::this_thread::sleep_for(100ms);
    window = GameWindow(server.display);
  }
  ASSERT_FALSE(window.empty()) << "no game window";
  Capture("DISPLAY=" + server.display + " xdotool windowmove --sync " + window + " 0 0 windowsize --sync " + window +
          " 9000 1000");
  int shown = 0, outside = 0;
  for (int attempt = 0; attempt < 50 && shown < 1000; ++attempt) {
    std::this_thread::sleep_for(200ms);
    const Screenshot shot = TakeScreenshot(server.display);
    if (shot.width != 9200) continue;
    shown = outside = 0;
    for (int x = 0; x < 9000; ++x) {
      const bool lit = shot.At(x, 500) != 0;
      (x >= 3833 && x < 5166 ? shown : outside) += lit ? 1 : 0;
    }
  }
  EXPECT_GE(shown, 1000) << "the picture's row shows black";
  EXPECT_EQ(outside, 0) << "the bars are not black";
}

// A display that cannot take the game's window (an 8-bit screen): the game says what the display refused,
// not that there is none, and ends with status 1.
TEST(EightBitScreen, TheGameSaysWhyTheDisplayRefusedItsWindow) {
  XServer server("1024x768x8");
  ASSERT_FALSE(server.display.empty());
  PlayFolder folder{play::SavePictures};
  GameProcess game;
  game.Start(TESSALY_EXECUTABLE, {}, folder.Path(), [&] {
    folder.SetGameEnvironment();
    setenv("DISPLAY", server.display.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("SDL_VIDEODRIVER");
    if (std::freopen((folder.Path() + "/said").c_str(), "w", stderr) == nullptr) _exit(126);
  });
  ASSERT_TRUE(CloseIntroduction(server.display));
  // Standard error is a file, not a terminal: the player is shown the line in the game's box too.
  ASSERT_TRUE(CloseBox(server.display, StartFailureTitle)) << "the error box never showed";
  EXPECT_EQ(game.WaitForExit(30s), 1);
  const std::string said = folder.Read("said");
  EXPECT_NE(said.find("the display cannot show the game's window: "), std::string::npos) << said;
  EXPECT_EQ(said.find("no display?"), std::string::npos) << said;
}

// Names that lead to something other than a regular file: the game reads each as missing, so it starts
// (or says why it cannot and exits) in seconds, and Q or SIGTERM ends it.
struct OddFile {
  const char* name;
  const char* fifo;   // made a FIFO nobody writes
  const char* music;  // the content of "music", or null to leave it alone
  bool plays;         // else the game names the picture it cannot do without and ends with status 1
  bool endWithQ;      // else SIGTERM
};

constexpr OddFile OddFiles[] = {
    {"MusicIsAFifo", "music", nullptr, true, false},
    {"MusicNamesAFifo", "tune", "tune\n", true, true},
    {"BackgroundIsAFifo", GameFilePath(GameFile::Background), nullptr, false, false},
    {"ClickSoundIsAFifo", GameFilePath(GameFile::Beep), nullptr, true, true},
};

void PrintTo(const OddFile& row, std::ostream* out) { *out << row.name; }

class NotARegularFile : public EndToEnd, public ::testing::WithParamInterface<OddFile> {};

TEST_P(NotARegularFile, NeverHoldsUpTheGame) {
  const OddFile& row = GetParam();
  std::filesystem::remove(folder.path / row.fifo);
  ASSERT_EQ(mkfifo((folder.path / row.fifo).c_str(), 0644), 0);
  if (row.music != nullptr) folder.Write("music", row.music);
  StartGame([this] { SayIntoFile(); });
  ASSERT_TRUE(CloseIntroduction(server.display)) << "the introductory box never showed";
  if (!row.plays) {
    EXPECT_TRUE(CloseBox(server.display, StartFailureTitle)) << "the error box never showed";
    EXPECT_EQ(game.WaitForExit(10s), 1) << "the game did not end by itself";
    EXPECT_NE(folder.Read("said").find(row.fifo), std::string::npos) << folder.Read("said");
    EXPECT_EQ(folder.Read("result"), "-1 (Level 1)");
    return;
  }
  Board board;
  Screenshot shot;
  ASSERT_TRUE(WaitForStillBoard(board, shot)) << "no board came to rest";
  if (row.endWithQ) {
    ASSERT_TRUE(QuitWithQ()) << "Q never brought the results screen";
  } else {
    kill(game.pid, SIGTERM);
  }
  EXPECT_EQ(game.WaitForExit(30s), 0);
  EXPECT_EQ(folder.Read("result"), "0 (Level 1)");
}

INSTANTIATE_TEST_SUITE_P(Rows, NotARegularFile, ::testing::ValuesIn(OddFiles), RowName<OddFile>);

// The score of a game whose display goes away, or whose terminal closes, is kept as the results screen
// keeps it.
struct DisplayEnd {
  const char* name;
  void (*end)(XServer& server, pid_t game, const std::string& window);
  int status;
  const char* said;  // on standard error, or null
};

void PrintTo(const DisplayEnd& row, std::ostream* out) { *out << row.name; }

class GameEnds : public EndToEnd, public ::testing::WithParamInterface<DisplayEnd> {};

const DisplayEnd DisplayEnds[] = {
    {"XServerKilled",
     [](XServer& server, pid_t, const std::string&) {
       kill(server.pid, SIGKILL);
       waitpid(server.pid, nullptr, 0);
       server.pid = -1;
     },
     1, "the connection to the display was lost"},
    {"WindowKilledByAnotherClient",
     [](XServer& server, pid_t, const std::string& window) {
       Capture("DISPLAY=" + server.display + " xdotool windowkill " + window);
     },
     1, "the connection to the display was lost"},
    {"WindowDestroyedByAnotherClient",
     [](XServer& server, pid_t, const std::string& window) {
       Capture("DISPLAY=" + server.display + " xdotool windowclose " + window);
     },
     1, "the display refused a request"},
    {"Hangup", [](XServer&, pid_t game, const std::string&) { kill(game, SIGHUP); }, 0, nullptr},
};

TEST_P(GameEnds, AfterAScoringMoveTheScoreIsKept) {
  const DisplayEnd& row = GetParam();
  StartGame([this] { SayIntoFile(); });
  ASSERT_TRUE(CloseIntroduction(server.display)) << "the introductory box never showed";
  Screenshot shot;
  const std::string score = PlayScoringMove(shot);
  ASSERT_GT(std::atoi(score.c_str()), 0) << "the move scored nothing: \"" << score << '"';
  const std::string window = GameWindow(server.display);
  ASSERT_FALSE(window.empty());
  row.end(server, game.pid, window);
  EXPECT_EQ(game.WaitForExit(30s), row.status) << folder.Read("said");
  EXPECT_TRUE(IsKeptScore(folder.Read("result"), score, 1));
  if (row.said != nullptr) {
    EXPECT_NE(folder.Read("said").find(row.said), std::string::npos) << folder.Read("said");
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, GameEnds, ::testing::ValuesIn(DisplayEnds), RowName<DisplayEnd>);

// The same ends a quarter of a second after a scoring move, while its gems vanish: the cascade, which
// needs no display, is played out and scored before the score is kept. A stopped X server holds the frame
// loop in a call for good; an end signal then still keeps the score and ends the game within seconds.
const DisplayEnd EndsWhileGemsVanish[] = {
    DisplayEnds[0],
    DisplayEnds[1],
    {"XServerStoppedThenTerm",
     [](XServer& server, pid_t game, const std::string&) {
       kill(server.pid, SIGSTOP);
       std::this_thread::sleep_for(500ms);
       kill(game, SIGTERM);
     },
     1, "the display does not answer"},
};

class CascadeEnds : public EndToEnd, public ::testing::WithParamInterface<DisplayEnd> {};

TEST_P(CascadeEnds, WhileGemsVanishTheMoveStillScores) {
  const DisplayEnd& row = GetParam();
  StartGame([this] { SayIntoFile(); });
  ASSERT_TRUE(CloseIntroduction(server.display)) << "the introductory box never showed";
  Board board;
  Screenshot shot;
  ASSERT_TRUE(WaitForStillBoard(board, shot));
  Move move;
  ASSERT_TRUE(FindMove(board, true, move));
  const std::string window = GameWindow(server.display);
  ASSERT_FALSE(window.empty());
  Click(move.column, move.row);
  Click(move.toColumn, move.toRow);
  std::this_thread::sleep_for(150ms);  // 0.25 s after the move, inside the vanishing run of 0.75 s
  row.end(server, game.pid, window);
  EXPECT_EQ(game.WaitForExit(30s), row.status);
  if (server.pid > 0) kill(server.pid, SIGCONT);
  EXPECT_GT(std::atoi(folder.Read("result").c_str()), 0) << '"' << folder.Read("result") << "\": the move's points";
  EXPECT_NE(folder.Read("said").find(row.said), std::string::npos) << folder.Read("said");
}

INSTANTIATE_TEST_SUITE_P(Rows, CascadeEnds, ::testing::ValuesIn(EndsWhileGemsVanish), RowName<DisplayEnd>);

// The same ends 0.4 s after the introductory box closed, before any move, while the opening zoom still
// grows the start-up's cleared board away: nothing was scored, and "result" stays empty.
class EarlyEnds : public EndToEnd, public ::testing::WithParamInterface<DisplayEnd> {};

TEST_P(EarlyEnds, BeforeAnyMoveKeepNothing) {
  const DisplayEnd& row = GetParam();
  folder.Write("result", "");
  StartGame([this] { SayIntoFile(); });
  ASSERT_TRUE(CloseIntroduction(server.display)) << "the introductory box never showed";
  std::this_thread::sleep_for(400ms);
  row.end(server, game.pid, "");
  EXPECT_EQ(game.WaitForExit(30s), row.status);
  if (server.pid > 0) kill(server.pid, SIGCONT);
  EXPECT_EQ(folder.Read("result"), "") << "points nobody scored";
  EXPECT_NE(folder.Read("said").find(row.said), std::string::npos) << folder.Read("said");
}

INSTANTIATE_TEST_SUITE_P(Rows, EarlyEnds, ::testing::Values(EndsWhileGemsVanish[0], EndsWhileGemsVanish[2]),
                         RowName<DisplayEnd>);

// Standard error closed, or a pipe nobody reads, while libraries have much to say (the music's warnings):
// the game plays and ends as always.
struct ClosedError {
  const char* name;
  void (*make)();  // in the game's process, before it starts
};

const ClosedError ClosedErrors[] = {
    {"Closed", [] { close(2); }},
    {"AllThreeClosed",
     [] {
       close(0);
       close(1);
       close(2);
     }},
    {"PipeWithoutReader",
     [] {
       int ends[2];
       if (pipe(ends) != 0) _exit(126);
       dup2(ends[1], 2);
       close(ends[0]);
       close(ends[1]);
     }},
};

void PrintTo(const ClosedError& row, std::ostream* out) { *out << row.name; }

class StandardError : public EndToEnd, public ::testing::WithParamInterface<ClosedError> {};

TEST_P(StandardError, LeftClosedTheGamePlaysAndEnds) {
  folder.Write("noise", std::string(4096, '\x5a'));  // no music at all: the pipeline complains
  folder.Write("music", "noise\n");
  StartGame([this] {
    setenv("GST_DEBUG", "*:2", 1);  // every warning the music's libraries have
    GetParam().make();
  });
  ASSERT_TRUE(CloseIntroduction(server.display)) << "the introductory box never showed";
  Board board;
  Screenshot shot;
  ASSERT_TRUE(WaitForStillBoard(board, shot)) << "no board came to rest";
  ASSERT_TRUE(QuitWithQ()) << "Q never brought the results screen";
  EXPECT_EQ(game.WaitForExit(30s), 0);
  EXPECT_EQ(folder.Read("result"), "0 (Level 1)");
}

INSTANTIATE_TEST_SUITE_P(Rows, StandardError, ::testing::ValuesIn(ClosedErrors), RowName<ClosedError>);

// Ending while an internet stream plays: a clean exit, the sanitizer build's leak check included, with
// the test suite's options and with none at all (the game run by hand: the build's own defaults).
struct StreamEnd {
  const char* name;
  bool sanitizerOptionsUnset;
};

void PrintTo(const StreamEnd& row, std::ostream* out) { *out << row.name; }

class EndingWhileAStreamPlays : public EndToEnd, public ::testing::WithParamInterface<StreamEnd> {};

const StreamEnd StreamEnds[] = {{"TheTestSuitesOptions", false}, {"TheBuildsOwnDefaults", true}};

TEST_P(EndingWhileAStreamPlays, ExitsCleanly) {
  WriteLevelWav((folder.path / "tone.wav").string(), 44100, 8000);
  LoopbackServer::Options options;
  options.body = folder.Read("tone.wav");
  options.contentType = "audio/x-wav";
  options.repeatBody = 1;
  LoopbackServer station(options);
  folder.Write("music", station.Url("/stream") + "\n");
  const bool unsetOptions = GetParam().sanitizerOptionsUnset;
  StartGame([unsetOptions] {
    for (const char* name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
      unsetenv(name);
    if (unsetOptions) {
      for (const char* name : {"LSAN_OPTIONS", "ASAN_OPTIONS", "UBSAN_OPTIONS"}) unsetenv(name);
    }
  });
  ASSERT_TRUE(CloseIntroduction(server.display)) << "the introductory box never showed";
  Board board;
  Screenshot shot;
  ASSERT_TRUE(WaitForStillBoard(board, shot)) << "no board came to rest";
  ASSERT_FALSE(station.Requests().empty()) << "the stream was never asked for";
  kill(game.pid, SIGTERM);
  EXPECT_EQ(game.WaitForExit(60s), 0);
  EXPECT_EQ(folder.Read("result"), "0 (Level 1)");
}

INSTANTIATE_TEST_SUITE_P(Rows, EndingWhileAStreamPlays, ::testing::ValuesIn(StreamEnds), RowName<StreamEnd>);

}  // namespace

namespace {

// Without any display the game says so and fails, instead of running blind and reporting success.
TEST(NoDisplay, TheGameSaysSoAndExitsWithStatusOne) {
  struct {
    const char* name;
    const char* environment;
  } const cases[] = {
      {"no display, X11 asked for", "-u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11"},
      {"no display, no driver forced", "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER"},
      {"a display nobody answers", "-u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:6543"},
  };
  for (const auto& c : cases) {
    PlayFolder folder{play::SavePictures};
    folder.Write("result", "7 (Level 1)");
    // Bounded: a game playing blind would otherwise hold the test for its two minutes.
    const std::string said =
        Capture("env " + std::string(c.environment) + " SDL_AUDIODRIVER=dummy " + folder.GameEnvironment() +
                "timeout 30 " + TESSALY_EXECUTABLE + " 2>&1; echo \"status $?\"");
    EXPECT_NE(said.find("no window could be opened"), std::string::npos) << c.name << ": " << said;
    EXPECT_NE(said.find("status 1"), std::string::npos) << c.name << ": " << said;
    EXPECT_EQ(folder.Read("result"), "7 (Level 1)") << c.name;
  }
}

}  // namespace
