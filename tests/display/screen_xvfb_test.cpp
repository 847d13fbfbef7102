// The real window under an X server of the test's own: a presented frame reaches the screen pixel for
// pixel, and the server's mouse and key releases come back as messages.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "display/display_device.h"
#include "platform/screen/screen.h"
#include "platform/screen/surface.h"
#include "platform/screen/window.h"
#include "platform/system/clock.h"
#include "platform/test_doors.h"
#include "tests/display/xvfb_window.h"
#include "tests/support/message_text.h"
#include "tests/support/screenshot.h"
#include "tests/support/x_server.h"

namespace {

class XvfbTest : public ::testing::Test {
 protected:
  explicit XvfbTest(const char* screen = "1024x768x24") : server(screen) {}
  void SetUp() override {
    ClockUseReal();
    ASSERT_FALSE(server.display.empty()) << "Xvfb did not start (scripts/setup installs it)";
    setenv("DISPLAY", server.display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    ASSERT_TRUE(WindowOpen("Quillmark Tessaly"));
  }
  void TearDown() override {
    WindowClose();
  }

  // Presents the pattern as one frame (the window's picture, at its own resolution) and reads the
  // screen back.
  // The window's first events (its map, its size said again) are taken before the back buffer is made
  // over the surface they leave.
  Screenshot PresentPatternAndLook(DisplayDevice& device) {
    PumpFor(200);
    device.Create();
    device.CaptureWindowRects();
    for (int y = 0; y < device.backBuffer->Height(); ++y) {
      for (int x = 0; x < device.backBuffer->Width(); ++x) device.backBuffer->Row(y)[x] = Pattern(x, y);
    }
    device.Present();
    PumpFor(200);
    return TakeScreenshot(server.display);
  }

  XServer server;
};

TEST_F(XvfbTest, APresentedFrameIsOnTheScreenPixelForPixel) {
  DisplayDevice device;
  const Screenshot shot = PresentPatternAndLook(device);
  ASSERT_TRUE(shot.width == 1024 && shot.height == 768) << "no 1024 x 768 screenshot";
  int differing = 0;
  std::string first;
  for (int y = 0; y < 768; ++y) {
    for (int x = 0; x < 1024; ++x) {
      if (shot.At(x, y) == Pattern(x, y)) continue;
      if (differing++ == 0) first = std::to_string(x) + "," + std::to_string(y);
    }
  }
  EXPECT_EQ(differing, 0) << "first difference at " << first;
  device.Release();
}

TEST_F(XvfbTest, MouseAndKeyReleasesComeBackAsMessages) {
  PumpFor(200);
  const std::string commands =
      "xdotool mousemove 300 40 click 1 mousemove 5 700 click 3 && xdotool search --name 'Quillmark Tessaly' "
      "windowfocus --sync key q KP_Add KP_Subtract a";
  ASSERT_EQ(std::system(commands.c_str()), 0);
  const std::string seen = MessagesText(
      PumpFor(500), {MessageKind::KeyUp, MessageKind::LeftButtonUp, MessageKind::RightButtonUp});
  EXPECT_EQ(seen, "L300,40 R5,700 K81 K107 K109 K65");
}

// During an animation the game presents frames and takes no input; a click made then waits, whole,
// for the next pump, even when it comes before the window's first pump of all.
TEST_F(XvfbTest, AClickDuringPresentsWithoutPumpWaitsForTheNextPump) {
  DisplayDevice device;
  device.Create();
  device.CaptureWindowRects();
  int clicked = -1;
  std::thread player([&clicked] {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    clicked = std::system("xdotool mousemove 640 400 click 1");
  });
  for (int frame = 0; frame < 100; ++frame) {
    device.Present();
    ClockSleep(15);
  }
  player.join();
  ASSERT_EQ(clicked, 0) << "xdotool failed";
  EXPECT_EQ(MessagesText(PumpFor(100), {MessageKind::LeftButtonUp}), "L640,400");
  device.Release();
}

// A frame without input does not pump SDL unless the connection holds something, but whatever the
// server has sent is taken at the next round of peeks, however little time has passed: the clock stands
// still here, so no pump falls due by time alone.
TEST_F(XvfbTest, InputTheServerSentIsTakenAtTheNextRoundWithoutTimePassing) {
  PumpFor(200);
  ClockUseVirtual(1000);
  Message message{};
  while (WindowPeekMessage(message)) {
  }
  const struct {
    const char* command;
    const char* seen;
  } clicks[] = {{"xdotool mousemove 200 100 click 1", "L200,100"}, {"xdotool mousemove 700 500 click 3", "R700,500"}};
  for (const auto& click : clicks) {
    ASSERT_EQ(std::system(click.command), 0) << click.command;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the server's events reach the socket
    std::vector<Message> seen;
    while (WindowPeekMessage(message)) seen.push_back(message);
    const std::string text = MessagesText(seen, {MessageKind::LeftButtonUp, MessageKind::RightButtonUp});
    EXPECT_EQ(text, click.seen) << click.command;
  }
  ClockUseReal();
}

// A 1280 x 1024 desktop: the logical screen is drawn at 1.25 times, 1280 x 960, and centred, 32 rows of
// bars above and below.
class LargerDesktopTest : public XvfbTest {
 protected:
  LargerDesktopTest() : XvfbTest("1280x1024x24") {}
};

TEST_F(LargerDesktopTest, ThePictureIsLetterboxedWholeAndClicksComeBackInItsCoordinates) {
  DisplayDevice device;
  const Screenshot shot = PresentPatternAndLook(device);
  ASSERT_TRUE(shot.width == 1280 && shot.height == 1024) << "no 1280 x 1024 screenshot";
  ASSERT_EQ(device.backBuffer->Width(), 1280);
  ASSERT_EQ(device.backBuffer->Height(), 960);
  int differing = 0;
  std::string first;
  for (int y = 0; y < 960; ++y) {
    for (int x = 0; x < 1280; ++x) {
      if (shot.At(x, 32 + y) == Pattern(x, y)) continue;
      if (differing++ == 0) first = std::to_string(x) + "," + std::to_string(y);
    }
  }
  EXPECT_EQ(differing, 0) << "first pixel of the picture shown wrong: " << first;
  EXPECT_EQ(shot.At(640, 10), 0u) << "bar above";
  EXPECT_EQ(shot.At(640, 1010), 0u) << "bar below";

  ASSERT_EQ(std::system("xdotool mousemove 400 82 click 1 mousemove 1279 10 click 3"), 0);
  const std::string seen = MessagesText(PumpFor(500), {MessageKind::LeftButtonUp, MessageKind::RightButtonUp});
  EXPECT_EQ(seen, "L320,40 R1023,-18") << "(400, 82) shows (320, 40); a click on the bar lies above the screen";
  device.Release();
}

// The screenshot against frame in picture of a width x height screen: the bars black, the picture the
// frame pixel for pixel; the first miss, or nothing.
std::string ShownExactly(const Screenshot& shot, const Surface& frame, int width, int height, const WindowRect& p,
                         const char* screen) {
  if (shot.width != width || shot.height != height) return "no " + std::string(screen) + " screenshot";
  if (frame.Width() != p.right - p.left || frame.Height() != p.bottom - p.top) return "a frame not the picture's size";
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool inside = x >= p.left && x < p.right && y >= p.top && y < p.bottom;
      const std::uint32_t expected = inside ? frame.Pixel(x - p.left, y - p.top) : 0;
      if (shot.At(x, y) == expected) continue;
      char text[160];
      std::snprintf(text, sizeof text, "screen pixel %d,%d is %06X, not %06X", x, y, shot.At(x, y), expected);
      return text;
    }
  }
  return "";
}

// The desktops the game meets: its own size, a taller one (bars above and below) and a wider one
// (bars left and right). On each, a frame that changes a small area, and a window that covers the game and
// goes away again, leave the screen showing exactly the frame.
struct Desktop {
  const char* name;
  const char* screen;
  int width;
  int height;
  WindowRect picture;  // where the logical screen lies
  // Worked out by hand: the logical positions of clicks at the picture's two corners, at 401, 301
  // window pixels into it, and at (5, 7) of the window: the logical pixel under the window pixel's
  // centre, ceiling((2i + 1) / 2s) - 1 for offset i at scale s, carried on over the bars.
  const char* clicksSeen;
};

const Desktop Desktops[] = {
    {"own_size", "1024x768x24", 1024, 768, {0, 0, 1024, 768}, " 0,0 401,301 1023,767 5,7"},
    // scale 1.25: 401.5 / 1.25 = 321.2, 301.5 / 1.25 = 241.2, 5.5 / 1.25 = 4.4, (7.5 - 32) / 1.25 = -19.6
    {"taller_1280x1024", "1280x1024x24", 1280, 1024, {0, 32, 1280, 992}, " 0,0 321,241 1023,767 4,-20"},
    // scale 1.40625: 401.5 / s = 285.5, 301.5 / s = 214.4, (5.5 - 240) / s = -166.8, 7.5 / s = 5.3
    {"wider_1920x1080", "1920x1080x24", 1920, 1080, {240, 0, 1680, 1080}, " 0,0 285,214 1023,767 -167,5"},
};

void PrintTo(const Desktop& desktop, std::ostream* out) { *out << desktop.screen; }

class DesktopTest : public XvfbTest, public ::testing::WithParamInterface<Desktop> {
 protected:
  DesktopTest() : XvfbTest(GetParam().screen) {}

  // Every screen pixel against the frame: the bars black, the picture the frame itself, pixel for pixel.
  static std::string Mismatch(const Screenshot& shot, const Surface& frame) {
    const Desktop& d = GetParam();
    return ShownExactly(shot, frame, d.width, d.height, d.picture, d.screen);
  }
};

TEST_P(DesktopTest, TheFrameASmallChangeAndAnUncoveredWindowAreShownExactly) {
  DisplayDevice device;
  const Screenshot first = PresentPatternAndLook(device);
  EXPECT_EQ(Mismatch(first, *device.backBuffer), "") << "the first frame";

  // A small area changes, as the time bar's number does in play, and that logical rectangle alone is
  // sent: the rest stays as it was.
  const SurfaceRect box{180, 600, 240, 661};
  const SurfaceRect at = device.Map(box);
  for (int y = at.top; y < at.bottom; ++y) {
    for (int x = at.left; x < at.right; ++x) device.backBuffer->Row(y)[x] = 0x00FF7F;
  }
  device.PresentTouched(&box, 1);
  PumpFor(200);
  EXPECT_EQ(Mismatch(TakeScreenshot(server.display), *device.backBuffer), "") << "after a small change";

  // Another client's window over the game, then gone: the game shows its frame again, unchanged.
  const std::string cover =
      "DISPLAY=" + server.display + " xmessage -geometry 400x300+100+100 -bg red -fg red ' ' >/dev/null 2>&1 & echo $!";
  FILE* started = popen(cover.c_str(), "r");
  ASSERT_NE(started, nullptr);
  int coverPid = 0;
  ASSERT_EQ(std::fscanf(started, "%d", &coverPid), 1);
  pclose(started);
  bool covered = false;
  for (int tries = 0; tries < 100 && !covered; ++tries) {
    PumpFor(50);
    device.Present();
    const Screenshot shot = TakeScreenshot(server.display);
    covered = !shot.Empty() && shot.At(300, 200) == 0xFF0000u;
  }
  kill(coverPid, SIGTERM);
  ASSERT_TRUE(covered) << "the covering window never showed";
  bool uncovered = false;
  std::string mismatch;
  for (int tries = 0; tries < 20 && !uncovered; ++tries) {
    PumpFor(100);
    device.Present();  // the same frame as before: only the expose makes it reach the screen again
    PumpFor(50);
    mismatch = Mismatch(TakeScreenshot(server.display), *device.backBuffer);
    uncovered = mismatch.empty();
  }
  EXPECT_TRUE(uncovered) << "after the covering window went: " << mismatch;
  device.Release();
}

// Clicks come back in logical coordinates with the same letterbox, on the bars too.
TEST_P(DesktopTest, ClicksComeBackInLogicalCoordinates) {
  PumpFor(200);
  const Desktop& d = GetParam();
  const WindowRect& p = d.picture;
  const int clicks[][2] = {{p.left, p.top}, {p.left + 401, p.top + 301}, {p.right - 1, p.bottom - 1}, {5, 7}};
  std::string commands = "DISPLAY=" + server.display + " xdotool";
  for (const auto& c : clicks) {
    commands.append(" mousemove ").append(std::to_string(c[0])).append(" ").append(std::to_string(c[1]));
    commands.append(" click 1");
  }
  ASSERT_EQ(std::system(commands.c_str()), 0);
  std::string seen;
  for (const Message& message : PumpFor(500)) {
    if (message.kind == MessageKind::LeftButtonUp)
      seen.append(" ").append(std::to_string(message.x)).append(",").append(std::to_string(message.y));
  }
  EXPECT_EQ(seen, d.clicksSeen);
}

INSTANTIATE_TEST_SUITE_P(Desktops, DesktopTest, ::testing::ValuesIn(Desktops),
                         [](const ::testing::TestParamInfo<Desktop>& row) { return std::string(row.param.name); });

// The large desktops: the frame is drawn at the desktop's own resolution, shown as it is, and so is a small
// change sent alone.
struct LargeDesktop {
  const char* name;
  const char* screen;
  int width;
  int height;
  WindowRect picture;
  // Worked out by hand: clicks on the window pixels either side of the corner where cells (2, 0) and
  // (3, 0) meet the row above the board (logical column 489 | 490, row 8 | 9), as x, y of the window, and
  // the logical positions they come back as: the cell each pixel shows.
  int clicks[2][2];
  const char* clicksSeen;
};

const LargeDesktop LargeDesktops[] = {
    // edges at round(x s); scale 1.40625: 688.5 / s = 489.6, 689.5 / s = 490.3, 13.5 / s = 9.6, 12.5 / s = 8.9
    {"wider_1920x1080", "1920x1080x24", 1920, 1080, {240, 0, 1680, 1080}, {{928, 13}, {929, 12}}, " 489,9 490,8"},
    // scale 2.8125: 1377.5 / s = 489.8, 1379.5 / s = 490.5, 26.5 / s = 9.4, 24.5 / s = 8.7
    {"wider_3840x2160", "3840x2160x24", 3840, 2160, {480, 0, 3360, 2160}, {{1857, 26}, {1859, 24}}, " 489,9 490,8"},
};

void PrintTo(const LargeDesktop& desktop, std::ostream* out) { *out << desktop.screen; }

class LargeDesktopTest : public XvfbTest, public ::testing::WithParamInterface<LargeDesktop> {
 protected:
  LargeDesktopTest() : XvfbTest(GetParam().screen) {}

  static std::string Mismatch(const Screenshot& shot, const Surface& frame) {
    const LargeDesktop& d = GetParam();
    return ShownExactly(shot, frame, d.width, d.height, d.picture, d.screen);
  }

  // The pattern as a frame at the desktop's resolution, presented whole.
  void PresentFrame(DisplayDevice& device) {
    PumpFor(200);
    device.Create();
    device.CaptureWindowRects();
    const int width = device.backBuffer->Width(), height = device.backBuffer->Height();
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) device.backBuffer->Row(y)[x] = Pattern(x, y);
    }
    device.Present();
    PumpFor(200);
  }
};

TEST_P(LargeDesktopTest, TheFrameAtTheDesktopsResolutionIsShownAndSoIsASmallChange) {
  const LargeDesktop& d = GetParam();
  DisplayDevice device;
  PresentFrame(device);
  ASSERT_NE(device.backBuffer, nullptr);
  ASSERT_EQ(device.backBuffer->Width(), d.picture.right - d.picture.left) << "the picture of " << d.screen;
  ASSERT_EQ(device.backBuffer->Height(), d.picture.bottom - d.picture.top);
  EXPECT_EQ(Mismatch(TakeScreenshot(server.display), *device.backBuffer), "") << "the first frame";

  // A number's box changes in play: a logical rectangle, mapped by the rule, presented alone.
  const SurfaceRect box{180, 600, 240, 661};
  const SurfaceRect at = device.Map(box);
  for (int y = at.top; y < at.bottom; ++y) {
    for (int x = at.left; x < at.right; ++x) device.backBuffer->Row(y)[x] = 0x00FF7F;
  }
  device.PresentTouched(&box, 1);
  PumpFor(200);
  EXPECT_EQ(Mismatch(TakeScreenshot(server.display), *device.backBuffer), "") << "after a small change";
  device.Release();
}

// The font is drawn before the window opens, at the scale of the size planned for the window: the window
// made is that size, so the font is not drawn again; a window of its own is planned at 1x.
TEST_P(LargeDesktopTest, TheScalePlannedBeforeTheWindowIsTheScaleItGets) {
  const LargeDesktop& d = GetParam();
  int width = 0, height = 0;
  ASSERT_TRUE(WindowPlannedSize(0, width, height));
  EXPECT_EQ(width, d.width);
  EXPECT_EQ(height, d.height);
  DisplayDevice device;
  device.Create();
  EXPECT_TRUE(ScreenScaleSame(ScreenScaleFor(width, height), device.scale)) << "the window made";
  EXPECT_TRUE(ScreenScaleSame(device.scale, ScreenScale{static_cast<std::uint32_t>(d.height), ScreenHeight}));
  device.Release();
  ASSERT_TRUE(WindowPlannedSize(1, width, height));
  EXPECT_TRUE(ScreenScaleIsOne(ScreenScaleFor(width, height))) << width << " x " << height;
}

TEST_P(LargeDesktopTest, ClicksBesideACellsEdgeActOnTheCellShown) {
  const LargeDesktop& d = GetParam();
  DisplayDevice device;
  PresentFrame(device);
  std::string commands = "DISPLAY=" + server.display + " xdotool";
  for (const auto& c : d.clicks) {
    commands.append(" mousemove ").append(std::to_string(c[0])).append(" ").append(std::to_string(c[1]));
    commands.append(" click 1");
  }
  ASSERT_EQ(std::system(commands.c_str()), 0);
  std::string seen;
  for (const Message& message : PumpFor(500)) {
    if (message.kind == MessageKind::LeftButtonUp)
      seen.append(" ").append(std::to_string(message.x)).append(",").append(std::to_string(message.y));
  }
  EXPECT_EQ(seen, d.clicksSeen);
  device.Release();
}

INSTANTIATE_TEST_SUITE_P(Desktops, LargeDesktopTest, ::testing::ValuesIn(LargeDesktops),
                         [](const ::testing::TestParamInfo<LargeDesktop>& row) { return std::string(row.param.name); });

}  // namespace
