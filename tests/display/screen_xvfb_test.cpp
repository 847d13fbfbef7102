// The real window under an X server of the test's own: a presented frame reaches the screen pixel for
// pixel, and the server's mouse and key releases come back as messages.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <string>
#include <vector>

#include "display/display_device.h"
#include "platform/clock.h"
#include "platform/surface.h"
#include "platform/window.h"
#include "tests/support/message_text.h"
#include "tests/support/screenshot.h"
#include "tests/support/x_server.h"

namespace {

std::uint32_t Pattern(int x, int y) {
  return static_cast<std::uint32_t>(((x * 7) & 0xFF) << 16 | ((y * 5) & 0xFF) << 8 | ((x ^ y) & 0xFF));
}

// Lets the server and the window catch up, keeping what arrived.
std::vector<Message> PumpFor(int milliseconds) {
  std::vector<Message> seen;
  for (int waited = 0; waited < milliseconds; waited += 10) {
    Message message{};
    while (WindowPeekMessage(message)) seen.push_back(message);
    ClockSleep(10);
  }
  return seen;
}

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

  // Presents the pattern as one frame and reads the screen back.
  Screenshot PresentPatternAndLook(DisplayDevice& device) {
    device.Create();
    device.CaptureWindowRects();
    for (int y = 0; y < 768; ++y) {
      for (int x = 0; x < 1024; ++x) device.backBuffer->Row(y)[x] = Pattern(x, y);
    }
    PumpFor(200);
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
  std::thread player([] { std::this_thread::sleep_for(std::chrono::milliseconds(500)); std::system("xdotool mousemove 640 400 click 1"); });
  for (int frame = 0; frame < 100; ++frame) {
    device.Present();
    ClockSleep(15);
  }
  player.join();
  EXPECT_EQ(MessagesText(PumpFor(100), {MessageKind::LeftButtonUp}), "L640,400");
  device.Release();
}

// A 1280 x 1024 desktop: the logical screen is scaled by 1.25 to 1280 x 960 and centred, 32 rows of bars
// above and below.
class LargerDesktopTest : public XvfbTest {
 protected:
  LargerDesktopTest() : XvfbTest("1280x1024x24") {}
};

TEST_F(LargerDesktopTest, ThePictureIsLetterboxedWholeAndClicksComeBackInItsCoordinates) {
  DisplayDevice device;
  const Screenshot shot = PresentPatternAndLook(device);
  ASSERT_TRUE(shot.width == 1280 && shot.height == 1024) << "no 1280 x 1024 screenshot";
  int differing = 0;
  std::string first;
  for (int y = 0; y < 768; y += 7) {
    for (int x = 0; x < 1024; x += 5) {
      // The middle of the 1.25-pixel square that logical pixel (x, y) becomes.
      const int shownX = (x * 5 + 2) / 4;
      const int shownY = 32 + (y * 5 + 2) / 4;
      if (shot.At(shownX, shownY) == Pattern(x, y)) continue;
      if (differing++ == 0) first = std::to_string(x) + "," + std::to_string(y);
    }
  }
  EXPECT_EQ(differing, 0) << "first logical pixel shown wrong: " << first;
  EXPECT_EQ(shot.At(640, 10), 0u) << "bar above";
  EXPECT_EQ(shot.At(640, 1010), 0u) << "bar below";

  ASSERT_EQ(std::system("xdotool mousemove 400 82 click 1 mousemove 1279 10 click 3"), 0);
  const std::string seen = MessagesText(PumpFor(500), {MessageKind::LeftButtonUp, MessageKind::RightButtonUp});
  EXPECT_EQ(seen, "L320,40 R1023,-17") << "(400, 82) is (320, 40); a click on the bar lies above the screen";
  device.Release();
}

}  // namespace
