// The real game that cannot start, as a player meets it: with standard error in a file (a game started
// from the desktop's menu) the lines it said are shown in the warning box, word for word; with standard
// error on a terminal no box shows; with no display the lines alone, and the exit at once.
#include "app/start_failure.h"

#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "app/warning_icon.h"
#include "game/game_files.h"
#include "platform/screen/message_box.h"
#include "platform/screen/message_box_internal.h"
#include "platform/test_doors.h"
#include "tests/support/game_process.h"
#include "tests/support/plain_pictures.h"
#include "tests/support/play_folder.h"
#include "tests/support/row_name.h"
#include "tests/support/screenshot.h"
#include "tests/support/x_server.h"

namespace {

using namespace std::chrono_literals;

struct Fault {
  const char* name;
  void (*make)(const PlayFolder& folder);         // in the test, before the game starts
  void (*environment)(const PlayFolder& folder);  // in the game's process, after the play folder's
  const char* said;                               // a part of the line on standard error
  bool introduction;                              // the introductory box comes first
  bool display;                                   // else no box can show at all
  bool sign;                                      // the error box has the warning sign's place
};

void PrintTo(const Fault& row, std::ostream* out) { *out << row.name; }

const Fault faults[] = {
    {"NoDataFolder", nullptr,
     [](const PlayFolder& folder) { setenv("TESSALY_DATA_DIR", (folder.Path() + "/absent").c_str(), 1); },
     "no game data in ", false, true, false},
    {"MissingPicture",
     [](const PlayFolder& folder) { std::filesystem::remove(folder.path / GameFilePath(GameFile::Background)); },
     nullptr, "the picture ", true, true, true},
    {"NoDisplay", nullptr,
     [](const PlayFolder&) {
       unsetenv("DISPLAY");
       unsetenv("WAYLAND_DISPLAY");
     },
     "no window could be opened (no display?)", false, false, true},
};

// What the game said as the box takes it: its "tessaly: " lines, each without that name.
std::string FatalWords(const std::string& said) {
  const std::string name = "tessaly: ";
  std::string words;
  std::size_t start = 0;
  for (std::size_t end; (end = said.find('\n', start)) != std::string::npos; start = end + 1) {
    std::string line = said.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();  // a terminal's line end
    if (line.compare(0, name.size(), name) == 0) words += line.substr(name.size()) + "\n";
  }
  return words;
}

// The box the game shows for these words, drawn by this process on the same desktop: where it stands
// and its pixels, taken as it comes up, and closed at once.
struct Drawn {
  int x = 0, y = 0, width = 0, height = 0;
  std::vector<std::uint32_t> pixels;
};
Drawn* drawn = nullptr;

void Keep(const MessageBoxShown& shown) {
  drawn->x = shown.x;
  drawn->y = shown.y;
  drawn->width = shown.picture->Width();
  drawn->height = shown.picture->Height();
  for (int row = 0; row < drawn->height; ++row)
    for (int column = 0; column < drawn->width; ++column) drawn->pixels.push_back(shown.picture->Pixel(column, row));
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
}

Drawn DrawBox(const std::string& display, const std::string& words, bool sign) {
  Drawn box;
  drawn = &box;
  setenv("DISPLAY", display.c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  MessageBoxSetShownHook(Keep);
  MessageBoxShow(StartFailureTitle, words.c_str(), sign ? &WarningIcon : nullptr);
  MessageBoxSetShownHook(nullptr);
  unsetenv("SDL_VIDEODRIVER");
  unsetenv("DISPLAY");
  return box;
}

// A terminal for the game's standard error: the test holds its master side and keeps what comes out.
class Terminal {
 public:
  Terminal() {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return;
    if (const char* name = ptsname(master)) slave = name;
  }
  ~Terminal() {
    if (master >= 0) close(master);
  }
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // In the game's process: its standard error is the terminal.
  void Attach() const {
    const int descriptor = open(slave.c_str(), O_RDWR | O_NOCTTY);
    if (descriptor < 0 || dup2(descriptor, STDERR_FILENO) < 0) _exit(126);
    close(descriptor);
  }
  // What has come out so far, waiting up to `bound` for more.
  void Drain(std::chrono::milliseconds bound) {
    pollfd wait{master, POLLIN, 0};
    char buffer[4096];
    while (poll(&wait, 1, static_cast<int>(bound.count())) > 0 && (wait.revents & POLLIN) != 0) {
      const ssize_t n = read(master, buffer, sizeof buffer);
      if (n <= 0) break;
      out.append(buffer, static_cast<std::size_t>(n));
    }
  }

  int master = -1;
  std::string slave;
  std::string out;
};

class StartFailure : public ::testing::TestWithParam<Fault> {
 protected:
  void SetUp() override {
    ASSERT_FALSE(server.display.empty()) << "Xvfb did not start (scripts/setup installs it)";
    if (GetParam().make != nullptr) GetParam().make(folder);
  }

  // The game with the row's fault; `attach` gives it its standard error.
  template <typename Attach>
  void StartGame(Attach attach) {
    const Fault& row = GetParam();
    game.Start(TESSALY_EXECUTABLE, {}, folder.Path(), [&] {
      UseFreshSession(folder.home.string(), server.display);
      folder.SetGameEnvironment();
      if (row.environment != nullptr) row.environment(folder);
      attach();
    });
    started = std::chrono::steady_clock::now();
  }

  // Waits up to `bound` for the game's exit, looking for the error box meanwhile.
  int WaitForExitWatchingForTheBox(std::chrono::seconds bound) {
    for (auto deadline = std::chrono::steady_clock::now() + bound; std::chrono::steady_clock::now() < deadline;) {
      if (!BoxWindow(server.display, StartFailureTitle).empty()) errorBoxSeen = true;
      int status = 0;
      if (waitpid(game.pid, &status, WNOHANG) == game.pid) {
        game.pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(50ms);
    }
    return -1;
  }

  XServer server;
  PlayFolder folder{play::SavePictures};
  GameProcess game;
  std::chrono::steady_clock::time_point started;
  bool errorBoxSeen = false;
};

TEST_P(StartFailure, StandardErrorInAFileShowsTheSameWordsInTheBox) {
  const Fault& row = GetParam();
  const std::string said = folder.Path() + "/said";
  StartGame([&] {
    if (std::freopen(said.c_str(), "w", stderr) == nullptr) _exit(126);
  });
  if (!row.display) {
    EXPECT_EQ(WaitForExitWatchingForTheBox(10s), 1);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s) << "it did not end at once";
    EXPECT_NE(FatalWords(ReadFile(said)).find(row.said), std::string::npos) << ReadFile(said);
    return;
  }
  if (row.introduction) {
    ASSERT_TRUE(CloseIntroduction(server.display)) << "the introductory box never showed";
  }
  ASSERT_TRUE(WaitForBox(server.display, StartFailureTitle)) << "the error box never showed";
  std::this_thread::sleep_for(300ms);  // the server has drawn what the box sent
  const Screenshot shot = TakeScreenshot(server.display);
  ASSERT_TRUE(CloseBox(server.display, StartFailureTitle));
  EXPECT_EQ(game.WaitForExit(10s), 1);

  const std::string words = FatalWords(ReadFile(said));
  EXPECT_NE(words.find(row.said), std::string::npos) << ReadFile(said);
  // The box this process draws for the words the game wrote is what the game's box showed, pixel for
  // pixel: its lines are the standard error's.
  const Drawn box = DrawBox(server.display, words, row.sign);
  ASSERT_FALSE(shot.Empty());
  ASSERT_FALSE(box.pixels.empty()) << "no box could be drawn here";
  ASSERT_LE(box.x + box.width, shot.width);
  ASSERT_LE(box.y + box.height, shot.height);
  int differ = 0;
  for (int y = 0; y < box.height; ++y)
    for (int x = 0; x < box.width; ++x)
      differ += shot.At(box.x + x, box.y + y) != box.pixels[static_cast<std::size_t>(y) * box.width + x];
  EXPECT_EQ(differ, 0) << "the game's box does not show \"" << words << '"';
}

TEST_P(StartFailure, StandardErrorOnATerminalShowsNoBox) {
  const Fault& row = GetParam();
  Terminal terminal;
  ASSERT_FALSE(terminal.slave.empty()) << "no terminal could be opened";
  StartGame([&] { terminal.Attach(); });
  if (row.introduction) {
    ASSERT_TRUE(CloseIntroduction(server.display)) << "the introductory box never showed";
  }
  const int status = WaitForExitWatchingForTheBox(row.display ? 15s : 10s);
  terminal.Drain(500ms);
  EXPECT_EQ(status, 1);
  if (!row.display) {
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s) << "it did not end at once";
  }
  EXPECT_FALSE(errorBoxSeen) << "the error box showed to a player who reads the terminal";
  EXPECT_NE(FatalWords(terminal.out).find(row.said), std::string::npos) << terminal.out;
}

INSTANTIATE_TEST_SUITE_P(Rows, StartFailure, ::testing::ValuesIn(faults), RowName<Fault>);

}  // namespace
