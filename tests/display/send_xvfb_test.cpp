// The window surface's ways of sending a frame to the X server, under a server of the test's own. They
// belong to that way of presenting alone, so this program runs once, with the window surface.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "display/display_device.h"
#include "platform/screen/screen.h"
#include "platform/screen/surface.h"
#include "platform/screen/window.h"
#include "platform/system/clock.h"
#include "platform/test_doors.h"
#include "tests/display/xvfb_window.h"
#include "tests/support/row_name.h"
#include "tests/support/screenshot.h"
#include "tests/support/x_server.h"

namespace {

// However the window surface's pixels are sent (the own shared image, without a round trip; SDL's
// surface; SDL's surface after the server refused the image's memory, or on a server without shared
// memory), a frame and the small changes after it, sent one right after the other, reach the screen
// pixel for pixel.
struct SendCase {
  const char* name;
  std::int32_t door;  // ScreenUseSharedImage
  bool serverShares;  // the server offers MIT-SHM
  bool ownImage;      // the own image is in use
};

const SendCase sendCases[] = {
    {"OwnSharedImage", 0, true, true},
    {"LibrarySurface", 1, true, false},
    {"MemoryRefused", 2, true, false},
    {"ServerWithoutSharedMemory", 0, false, false},
};

class SendTest : public ::testing::TestWithParam<SendCase> {
 protected:
  SendTest() : server("1024x768x24", GetParam().serverShares) {}
  void SetUp() override {
    ClockUseReal();
    ASSERT_FALSE(server.display.empty()) << "Xvfb did not start (scripts/setup installs it)";
    setenv("DISPLAY", server.display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    ScreenUseSharedImage(GetParam().door);
    ASSERT_TRUE(WindowOpen("Quillmark Tessaly"));
  }
  void TearDown() override {
    WindowClose();
    ScreenUseSharedImage(0);
  }
  // The pattern drawn on a new back buffer and presented whole.
  static void ShowPattern(DisplayDevice& device) {
    device.Create();
    device.CaptureWindowRects();
    for (int y = 0; y < 768; ++y)
      for (int x = 0; x < 1024; ++x) device.backBuffer->Row(y)[x] = Pattern(x, y);
    PumpFor(200);
    device.Present();
  }

  XServer server;
};

TEST_P(SendTest, AFrameAndChangesRightAfterItReachTheScreenExactly) {
  const SendCase& row = GetParam();
  EXPECT_EQ(ScreenSharedImageInUse(), row.ownImage) << row.name;
  EXPECT_STREQ(WindowPresentWay(), "surface") << row.name;
  DisplayDevice device;
  ShowPattern(device);
  for (int change = 0; change < 8; ++change) {
    const SurfaceRect r{100 + 90 * change, 100 + 50 * change, 150 + 90 * change, 140 + 50 * change};
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) device.backBuffer->Row(y)[x] = Pattern(x, y) ^ 0xFFFFFFu;
    device.PresentTouched(&r, 1);
  }
  PumpFor(200);
  const Screenshot shot = TakeScreenshot(server.display);
  ASSERT_TRUE(shot.width == 1024 && shot.height == 768) << row.name << ": no 1024 x 768 screenshot";
  int differing = 0;
  std::string first;
  for (int y = 0; y < 768; ++y) {
    for (int x = 0; x < 1024; ++x) {
      if (shot.At(x, y) == (device.backBuffer->Pixel(x, y) & 0xFFFFFFu)) continue;
      if (differing++ == 0) first = std::to_string(x) + "," + std::to_string(y);
    }
  }
  EXPECT_EQ(differing, 0) << row.name << ": first difference at " << first;
  device.Release();
}

// The window is made smaller and then its size again: on the own image the frame was drawn straight on
// the image's pixels, which go with the image; the frame stays whole in the back buffer, and each size
// shows it (800 x 600: every window pixel the logical one under its centre, a tie to the lower one).
TEST_P(SendTest, AFrameOutlivesTheWindowsResizesAndIsShownAtEachSize) {
  const SendCase& row = GetParam();
  DisplayDevice device;
  ShowPattern(device);
  const auto resize = [this](int width, int height) {
    const std::string command = "DISPLAY=" + server.display + " xdotool search --name 'Quillmark Tessaly' windowsize " +
                                std::to_string(width) + " " + std::to_string(height);
    return std::system(command.c_str()) == 0;
  };
  const auto frameKept = [&device] {
    int differing = 0;
    for (int y = 0; y < 768; ++y)
      for (int x = 0; x < 1024; ++x) differing += device.backBuffer->Pixel(x, y) != (Pattern(x, y) & 0xFFFFFFu);
    return differing;
  };
  ASSERT_TRUE(resize(800, 600)) << row.name;
  PumpFor(300);  // the resize reaches the window and the present
  device.Present();
  PumpFor(200);
  EXPECT_EQ(frameKept(), 0) << row.name << ": the frame changed with the window's size";
  Screenshot shot = TakeScreenshot(server.display);
  ASSERT_TRUE(shot.width == 1024 && shot.height == 768) << row.name;
  int differing = 0;
  for (int y = 0; y < 600; y += 7) {
    for (int x = 0; x < 800; x += 5) {
      differing += shot.At(x, y) != Pattern(((2 * x + 1) * 1024 + 1599) / 1600 - 1, ((2 * y + 1) * 768 + 1199) / 1200 - 1);
    }
  }
  EXPECT_EQ(differing, 0) << row.name << ": window pixels shown wrong at 800 x 600";

  ASSERT_TRUE(resize(1024, 768)) << row.name;
  PumpFor(300);
  device.Present();
  PumpFor(200);
  EXPECT_EQ(frameKept(), 0) << row.name << ": the frame changed with the window's size";
  shot = TakeScreenshot(server.display);
  ASSERT_TRUE(shot.width == 1024 && shot.height == 768) << row.name;
  differing = 0;
  for (int y = 0; y < 768; ++y)
    for (int x = 0; x < 1024; ++x) differing += shot.At(x, y) != (Pattern(x, y) & 0xFFFFFFu);
  EXPECT_EQ(differing, 0) << row.name << ": window pixels shown wrong at 1024 x 768 again";
  device.Release();
}

INSTANTIATE_TEST_SUITE_P(Ways, SendTest, ::testing::ValuesIn(sendCases), RowName<SendTest::ParamType>);

}  // namespace
