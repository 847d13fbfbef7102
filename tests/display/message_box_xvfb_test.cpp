// The game's own box on a real display: under Xvfb at 1024 x 768 and 3840 x 2160 (its size follows the
// desktop's scale, it stands centred, the screen shows what it drew, its lines are the introduction's),
// each way of closing it, and under weston through SDL's native Wayland driver.
#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/introduction.h"
#include "app/warning_icon.h"
#include "game/screen_layout.h"
#include "platform/screen/message_box.h"
#include "platform/screen/message_box_internal.h"
#include "platform/screen/window.h"
#include "platform/test_doors.h"
#include "tests/display/x11_close.h"
#include "tests/support/game_process.h"
#include "tests/support/plain_pictures.h"
#include "tests/support/play_folder.h"
#include "tests/support/row_name.h"
#include "tests/support/screenshot.h"
#include "tests/support/x_server.h"

namespace {

using namespace std::chrono_literals;

// What the shown hook saw, copied out of the box while it is up.
struct Seen {
  std::atomic<int> up{0};
  int x = 0, y = 0, width = 0, height = 0;
  MessageBoxLayout layout;
  std::vector<std::uint32_t> pixels;
};
Seen* seen = nullptr;

void RecordShown(const MessageBoxShown& shown) {
  seen->x = shown.x;
  seen->y = shown.y;
  seen->layout = *shown.layout;
  seen->width = shown.picture->Width();
  seen->height = shown.picture->Height();
  for (int row = 0; row < seen->height; ++row)
    for (int column = 0; column < seen->width; ++column) seen->pixels.push_back(shown.picture->Pixel(column, row));
  seen->up = 1;
}

// The introduction as the game composes it, with a music source and the maker's address of the test's.
std::string Introduction() {
  static IntroductionText introduction;
  ComposeIntroduction(introduction, "res/loop.ogg\n", "file:///usr/share/doc/tessaly/README.md");
  return introduction.text;
}

// The lines the design's text is made of once its tabs stand at their stops.
std::vector<std::string> DesignLines(const std::string& text) {
  const std::string shown = MessageBoxLayoutText(text.c_str());
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = shown.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(shown.substr(start, end - start));
  lines.push_back(shown.substr(start));
  return lines;
}

// The box shown on the main thread (as the game shows it) while `act` runs on another once it is up;
// whatever happens, the box is closed within 20 s so the test cannot hang. Answers whether act closed it.
bool ShowWhile(const std::string& text, Seen& record, const std::function<void()>& act) {
  seen = &record;
  MessageBoxSetShownHook(RecordShown);
  std::atomic<int> returned{0}, forced{0};
  std::thread helper([&] {
    for (auto deadline = std::chrono::steady_clock::now() + 20s; record.up == 0;) {
      if (std::chrono::steady_clock::now() > deadline) break;
      std::this_thread::sleep_for(20ms);
    }
    if (record.up != 0) act();
    for (auto deadline = std::chrono::steady_clock::now() + 10s; returned == 0;) {
      if (std::chrono::steady_clock::now() > deadline) {
        forced = 1;
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        break;
      }
      std::this_thread::sleep_for(20ms);
    }
  });
  const bool shown = MessageBoxShow(IntroductionTitle, text.c_str(), &WarningIcon);
  returned = 1;
  helper.join();
  MessageBoxSetShownHook(nullptr);
  EXPECT_TRUE(shown) << "no box could be shown";
  return record.up != 0 && forced == 0;
}

class BoxOnX : public ::testing::Test {
 protected:
  explicit BoxOnX(const char* screen = "1024x768x24") : server(screen) {}
  void SetUp() override {
    ASSERT_FALSE(server.display.empty()) << "Xvfb did not start (scripts/setup installs it)";
    setenv("DISPLAY", server.display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    // The sign's pictures as the build drew them.
    before = std::filesystem::current_path();
    std::filesystem::current_path(TESSALY_BUILD_DATA_FOLDER);
  }
  void TearDown() override {
    std::filesystem::current_path(before);
    unsetenv("SDL_VIDEODRIVER");
  }
  void Xdotool(const std::string& words) const { Capture("DISPLAY=" + server.display + " xdotool " + words + " 2>&1"); }
  // Return until the box has gone: a key sent before the box is ready for it is lost (under load the
  // one key of a run was), and the test would then end the box by force.
  void CloseWithReturn() const {
    for (int attempt = 0; attempt < 20; ++attempt) {
      const std::string window = IntroductionBox(server.display);
      if (window.empty()) return;
      Xdotool("key --window " + window + " Return");
      std::this_thread::sleep_for(500ms);
    }
  }
  XServer server;
  std::filesystem::path before;
};

struct Desktop {
  const char* name;
  const char* screen;
  int width;
  int height;
};

void PrintTo(const Desktop& row, std::ostream* out) { *out << row.name; }

class BoxOnDesktop : public BoxOnX, public ::testing::WithParamInterface<Desktop> {
 protected:
  BoxOnDesktop() : BoxOnX(GetParam().screen) {}
};

TEST_P(BoxOnDesktop, IsCentredScaledAndShowsTheIntroduction) {
  const Desktop& desktop = GetParam();
  Seen box;
  Seen* record = &box;
  Screenshot shot;
  std::string byName;
  ASSERT_TRUE(ShowWhile(Introduction(), box, [&] {
    std::this_thread::sleep_for(300ms);  // the server has drawn what the box sent
    shot = TakeScreenshot(server.display);
    byName = IntroductionBox(server.display);
    CloseWithReturn();
  }));
  EXPECT_FALSE(byName.empty()) << "xdotool finds the box by its title";

  // As much larger as the game's picture is there: s = 1 at 1024 x 768, 2160 / 768 at 3840 x 2160.
  const MessageBoxScale scale = MessageBoxScaleFor(desktop.width, desktop.height);
  const int oneLine = MessageBoxScaled(MessageBoxCellHeight + MessageBoxLineGap, scale);
  EXPECT_EQ(record->layout.lineHeight, oneLine);
  EXPECT_EQ(record->layout.lineHeight, desktop.width == 1024 ? 18 : 51);
  EXPECT_LE(record->width, desktop.width);
  EXPECT_LE(record->height, desktop.height);
  EXPECT_NEAR(record->x, (desktop.width - record->width) / 2, 1) << "centred";
  EXPECT_NEAR(record->y, (desktop.height - record->height) / 2, 1) << "centred";
  EXPECT_EQ(record->layout.lines, DesignLines(Introduction())) << "the design's text, line for line";

  // The screen shows what the box drew, pixel for pixel.
  ASSERT_FALSE(shot.Empty());
  int differ = 0;
  for (int y = 0; y < record->height; ++y)
    for (int x = 0; x < record->width; ++x)
      differ +=
          shot.At(record->x + x, record->y + y) != record->pixels[static_cast<std::size_t>(y) * record->width + x];
  EXPECT_EQ(differ, 0);
  // Each line with characters is inked in its own band, an empty one is not.
  for (std::size_t i = 0; i < record->layout.lines.size(); ++i) {
    const int top = record->layout.textTop + static_cast<int>(i) * record->layout.lineHeight;
    int ink = 0;
    for (int y = top; y < top + record->layout.lineHeight; ++y)
      for (int x = record->layout.textLeft; x < record->width; ++x)
        ink += record->pixels[static_cast<std::size_t>(y) * record->width + x] < 0x808080;
    const bool blank = record->layout.lines[i].find_first_not_of(' ') == std::string::npos;
    EXPECT_EQ(ink == 0, blank) << "line " << i << ": " << record->layout.lines[i];
  }
  // The sign stands beside the text: its yellow is there.
  int yellow = 0;
  const SurfaceRect icon = record->layout.icon;
  for (int y = icon.top; y < icon.bottom; ++y)
    for (int x = icon.left; x < icon.right; ++x) {
      const std::uint32_t p = record->pixels[static_cast<std::size_t>(y) * record->width + x];
      yellow += (p >> 16) > 0xE0 && ((p >> 8) & 0xFF) > 0xA0 && (p & 0xFF) < 0x80;
    }
  EXPECT_GT(yellow, (icon.right - icon.left) * (icon.bottom - icon.top) / 5) << "the warning sign";
}

const Desktop desktops[] = {
    {"At1024x768", "1024x768x24", 1024, 768},
    {"At3840x2160", "3840x2160x24", 3840, 2160},
};

INSTANTIATE_TEST_SUITE_P(Rows, BoxOnDesktop, ::testing::ValuesIn(desktops), RowName<Desktop>);

struct Closing {
  const char* name;
  const char* xdotool;  // words after the window's id is put in for %w; null: the window manager's close
};

void PrintTo(const Closing& row, std::ostream* out) { *out << row.name; }

class BoxClosing : public BoxOnX, public ::testing::WithParamInterface<Closing> {};

TEST_P(BoxClosing, ClosesTheBox) {
  const Closing& row = GetParam();
  Seen box;
  bool closed = ShowWhile("Keys:\n'Q' \t- Quit\n", box, [&] {
    const std::string window = IntroductionBox(server.display);
    if (row.xdotool == nullptr) {
      SendWindowClose(server.display, window);
      return;
    }
    const MessageBoxLayout& layout = seen->layout;
    std::string words = row.xdotool;
    const std::string x = std::to_string((layout.button.left + layout.button.right) / 2);
    const std::string y = std::to_string((layout.button.top + layout.button.bottom) / 2);
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"%w", window}, {"%x", x}, {"%y", y}}) {
      for (std::size_t at; (at = words.find(from)) != std::string::npos;) words.replace(at, from.size(), to);
    }
    // Input sent before the box is ready for it (its pointer focus, say) is lost: again until it goes.
    for (int attempt = 0; attempt < 20 && !IntroductionBox(server.display).empty(); ++attempt) {
      Xdotool(words);
      std::this_thread::sleep_for(500ms);
    }
  });
  EXPECT_TRUE(closed) << row.name << " did not close the box";
  EXPECT_EQ(IntroductionBox(server.display), "") << "its window is gone";
}

const Closing closings[] = {
    {"Return", "key --window %w Return"}, {"Space", "key --window %w space"},
    {"Escape", "key --window %w Escape"}, {"AClickOnOk", "mousemove --window %w %x %y click 1"},
    {"TheWindowsClose", nullptr},
};

INSTANTIATE_TEST_SUITE_P(Rows, BoxClosing, ::testing::ValuesIn(closings), RowName<Closing>);

// A key that is not one of the box's, and a click beside OK, leave it up.
TEST_F(BoxOnX, OtherKeysAndClicksBesideOkLeaveItUp) {
  bool closedEarly = false;
  Seen box;
  EXPECT_TRUE(ShowWhile("Keys:\n", box, [&] {
    const std::string window = IntroductionBox(server.display);
    Xdotool("key --window " + window + " q Tab");
    Xdotool("mousemove --window " + window + " 3 3 click 1");
    std::this_thread::sleep_for(500ms);
    closedEarly = IntroductionBox(server.display).empty();
    CloseWithReturn();
  }));
  EXPECT_FALSE(closedEarly);
}

// On X11 the box draws into a window surface of the server's own: no GL driver is loaded for it (SDL
// would otherwise build the surface out of a GL renderer, Mesa's JIT and its threads, and keep that way
// for every window after it, the game's too).
TEST_F(BoxOnX, DrawsWithNoGlDriver) {
  std::string glMapped;
  Seen box;
  EXPECT_TRUE(ShowWhile("Keys:\n", box, [&] {
    const std::string maps = ReadFile("/proc/self/maps");
    for (const char* library : {"_dri.so", "libLLVM", "libGLX_mesa"})
      if (maps.find(library) != std::string::npos) glMapped += std::string(library) + " ";
    CloseWithReturn();
  }));
  EXPECT_EQ(glMapped, "") << "a GL driver is loaded while the box is up";
}

// weston as a desktop of the test's own: its X11 back end draws the compositor's screen into a window on
// an Xvfb, so that the screen can be read back and keys reach the focused client as a seat's keys. Its
// headless back end offers no seat (no wl_seat global), and SDL 2.26's Wayland driver needs one: its
// mouse's start-up writes through the seat's input object, which is null without it, and the video start
// crashes there, before any window.
class Weston {
 public:
  explicit Weston(const std::string& display) {
    char folder[] = "/tmp/tessaly-weston-XXXXXX";
    if (mkdtemp(folder) == nullptr) return;
    runtime = folder;
    chmod(runtime.c_str(), 0700);
    pid = fork();
    if (pid == 0) {
      setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
      setenv("DISPLAY", display.c_str(), 1);
      if (std::freopen((runtime + "/weston.log").c_str(), "w", stderr) == nullptr) _exit(126);
      execlp("weston", "weston", "--backend=x11-backend.so", "--use-pixman", "--no-config", "--socket=tessaly-0",
             "--idle-time=0", "--width=1280", "--height=800", static_cast<char*>(nullptr));
      _exit(127);
    }
    // Ready once its socket is there and its screen's window is mapped on the X server.
    for (auto deadline = std::chrono::steady_clock::now() + 20s; std::chrono::steady_clock::now() < deadline;) {
      if (std::filesystem::exists(runtime + "/tessaly-0")) {
        const std::string found = Capture("DISPLAY=" + display + " xdotool search --class '^weston' 2>/dev/null");
        window = found.substr(0, found.find('\n'));
        if (!window.empty()) break;
      }
      std::this_thread::sleep_for(50ms);
    }
  }
  ~Weston() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
    std::error_code ignored;
    if (!runtime.empty()) std::filesystem::remove_all(runtime, ignored);
  }
  Weston(const Weston&) = delete;
  Weston& operator=(const Weston&) = delete;

  pid_t pid = -1;
  std::string runtime;
  std::string window;  // the screen's X window, where the test's keys go in
};

// Where the box's pixels stand whole in shot, found from its OK button's focus border; false when they
// stand nowhere.
bool FindPicture(const Screenshot& shot, const Seen& box, int& atX, int& atY) {
  const int bx = box.layout.button.left, by = box.layout.button.top;
  const std::uint32_t mark = box.pixels[static_cast<std::size_t>(by) * box.width + bx];
  for (int y = by; y + box.height - by <= shot.height; ++y) {
    for (int x = bx; x + box.width - bx <= shot.width; ++x) {
      if (shot.At(x, y) != mark) continue;
      bool same = true;
      for (int row = 0; same && row < box.height; ++row)
        for (int column = 0; same && column < box.width; ++column)
          same =
              shot.At(x - bx + column, y - by + row) == box.pixels[static_cast<std::size_t>(row) * box.width + column];
      if (same) {
        atX = x - bx;
        atY = y - by;
        return true;
      }
    }
  }
  return false;
}

// The box through SDL's native Wayland driver, chosen by SDL itself (no X display in the environment),
// with no helper program (zenity) on PATH: it shows, its pixels reach the screen, it
// blocks, and Return pressed on the compositor's keyboard closes it.
TEST(BoxOnWayland, ShowsBlocksAndTakesAKeyWithoutZenity) {
#if defined(__SANITIZE_ADDRESS__)
  // Wayland's only window surface is SDL's GL one, and Mesa's JIT deadlocks in the unwinder under the
  // sanitizer's unwinding on each allocation (it registers its frames while the sanitizer unwinds).
  GTEST_SKIP() << "a GL window cannot run in the sanitizer build; the release build runs this";
#endif
  ASSERT_EQ(system("command -v weston >/dev/null"), 0) << "weston is not installed (scripts/setup installs it)";
  XServer server("1280x800x24");
  ASSERT_FALSE(server.display.empty()) << "Xvfb did not start (scripts/setup installs it)";
  Weston weston(server.display);
  ASSERT_FALSE(weston.window.empty()) << "weston did not start";
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(TESSALY_BUILD_DATA_FOLDER);  // the sign's pictures
  // PATH holds only the test's own tools: no helper of a box can be found there.
  const std::string path = getenv("PATH");
  const std::string tools = weston.runtime + "/bin";
  std::filesystem::create_directory(tools);
  for (const char* tool : {"xdotool", "import", "timeout"}) {
    const std::string found = Capture(std::string("command -v ") + tool);
    std::filesystem::create_symlink(found.substr(0, found.find('\n')), tools + "/" + tool);
  }
  const std::string xdotool = "DISPLAY=" + server.display + " xdotool ";
  setenv("XDG_RUNTIME_DIR", weston.runtime.c_str(), 1);
  setenv("WAYLAND_DISPLAY", "tessaly-0", 1);
  unsetenv("DISPLAY");
  unsetenv("SDL_VIDEODRIVER");
  setenv("PATH", tools.c_str(), 1);
  const int zenity = system("command -v zenity >/dev/null 2>&1");
  std::string driver;
  std::chrono::steady_clock::duration upFor{};
  Screenshot shot;
  int keys = 0;
  Seen box;
  const auto start = std::chrono::steady_clock::now();
  const bool closed = ShowWhile("Keys:\n'Q' \t- Quit\n", box, [&] {
    driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
    // The compositor gives the box the keyboard when it maps it; a key sent before then is lost.
    for (auto deadline = std::chrono::steady_clock::now() + 10s;
         SDL_GetKeyboardFocus() == nullptr && std::chrono::steady_clock::now() < deadline;)
      std::this_thread::sleep_for(20ms);
    std::this_thread::sleep_for(1s);  // it blocks meanwhile
    shot = TakeScreenshot(server.display);
    upFor = std::chrono::steady_clock::now() - start;
    for (; keys < 10 && SDL_GetKeyboardFocus() != nullptr; ++keys) {
      Capture(xdotool + "key --window " + weston.window + " Return 2>&1");
      std::this_thread::sleep_for(500ms);
    }
  });
  setenv("PATH", path.c_str(), 1);
  unsetenv("WAYLAND_DISPLAY");
  std::filesystem::current_path(before);
  EXPECT_NE(zenity, 0) << "zenity is on the box's PATH";
  EXPECT_TRUE(closed) << "the box did not show, or did not take the key (" << keys << " sent)";
  EXPECT_EQ(driver, "wayland");
  EXPECT_GE(upFor, 1s) << "it blocked until the key";
  ASSERT_FALSE(shot.Empty());
  int x = 0, y = 0;
  EXPECT_TRUE(FindPicture(shot, box, x, y)) << "the compositor's screen does not show the box as drawn";
}

// Pixels of exactly `colour` in shot.
int CountColour(const Screenshot& shot, std::uint32_t colour) {
  int count = 0;
  for (const std::uint32_t pixel : shot.pixels) count += pixel == colour;
  return count;
}

// The real game there, with nothing on PATH: its box shows, Return on the compositor's keyboard closes
// it, the game goes on to its board, and an end signal ends it as ever.
// Off: the game's own window crashes (SIGSEGV) in about one run of four when eight run at once, in
// SDL 2.26's libdecor configure handler, reached from wl_display_dispatch_queue_pending in SDL's event
// pump (PumpSystem, from ScreenPresentTouched as the first board is shown), after the box has closed;
// libdecor has no plugin here ("No plugins found, falling back on no decorations"), and
// SDL_VIDEO_WAYLAND_ALLOW_LIBDECOR=0 does not keep SDL from it.
TEST(BoxOnWayland, DISABLED_TheGameGoesOnAfterIt) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "a GL window cannot run in the sanitizer build; the release build runs this";
#endif
  XServer server("1280x800x24");
  ASSERT_FALSE(server.display.empty()) << "Xvfb did not start (scripts/setup installs it)";
  Weston weston(server.display);
  ASSERT_FALSE(weston.window.empty()) << "weston did not start";
  const std::string nothing = weston.runtime + "/nothing";
  std::filesystem::create_directory(nothing);
  PlayFolder folder{play::SavePictures};
  GameProcess game;
  game.Start(TESSALY_EXECUTABLE, {}, folder.Path(), [&] {
    UseFreshSession(folder.home.string(), "");
    folder.SetGameEnvironment();
    setenv("XDG_RUNTIME_DIR", weston.runtime.c_str(), 1);
    setenv("WAYLAND_DISPLAY", "tessaly-0", 1);
    setenv("PATH", nothing.c_str(), 1);
    if (std::freopen((folder.Path() + "/said").c_str(), "w", stderr) == nullptr) _exit(126);
  });
  // At 1x the box's face is some 200 000 pixels and the board's plain background half a million.
  bool boxSeen = false, boardSeen = false;
  for (auto deadline = std::chrono::steady_clock::now() + 30s;
       !boardSeen && std::chrono::steady_clock::now() < deadline;) {
    const Screenshot shot = TakeScreenshot(server.display);
    if (!shot.Empty() && CountColour(shot, MessageBoxFaceColour) > 100000) boxSeen = true;
    if (!shot.Empty() && CountColour(shot, play::BackgroundColor) > 400000) boardSeen = true;
    if (boxSeen && !boardSeen)
      Capture("DISPLAY=" + server.display + " xdotool key --window " + weston.window + " Return");
    std::this_thread::sleep_for(300ms);
  }
  EXPECT_TRUE(boxSeen) << "the game's box never showed";
  EXPECT_TRUE(boardSeen) << "the game did not go on to its board";
  kill(game.pid, SIGTERM);
  EXPECT_EQ(game.WaitForExit(10s), 0);
  EXPECT_TRUE(!HasFailure()) << "the game said: " << folder.Read("said");
}

}  // namespace
