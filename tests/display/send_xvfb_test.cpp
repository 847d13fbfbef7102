// The window surface's sending of a frame to the X server, under a server of the test's own: with and
// without the server's shared memory, and across the window's resizes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "display/display_device.h"
#include "platform/screen/screen.h"
#include "platform/screen/letterbox_internal.h"
#include "platform/screen/surface.h"
#include "platform/screen/window.h"
#include "platform/system/clock.h"
#include "platform/test_doors.h"
#include "tests/display/xvfb_window.h"
#include "tests/support/row_name.h"
#include "tests/support/screenshot.h"
#include "tests/support/x_server.h"

namespace {

// However the window surface's pixels reach the server (shared memory, or the socket on a server
// without it), a frame and the small changes after it, sent one right after the other, reach the screen
// pixel for pixel.
struct SendCase {
  const char* name;
  bool serverShares;  // the server offers MIT-SHM
};

const SendCase sendCases[] = {
    {"SharedMemory", true},
    {"ServerWithoutSharedMemory", false},
};

class SendTest : public ::testing::TestWithParam<SendCase> {
 protected:
  SendTest() : server("1024x768x24", GetParam().serverShares) {}
  void SetUp() override {
    ClockUseReal();
    ASSERT_FALSE(server.display.empty()) << "Xvfb did not start (scripts/setup installs it)";
    setenv("DISPLAY", server.display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    ASSERT_TRUE(WindowOpen("Quillmark Tessaly", 1));
  }
  void TearDown() override { WindowClose(); }
  // The pattern drawn on the back buffer and presented whole.
  static void ShowPattern(DisplayDevice& device) {
    device.CaptureWindowRects();
    for (int y = 0; y < device.backBuffer->Height(); ++y)
      for (int x = 0; x < device.backBuffer->Width(); ++x) device.backBuffer->Row(y)[x] = Pattern(x, y);
    device.Present();
  }

  XServer server;
};

TEST_P(SendTest, AFrameAndChangesRightAfterItReachTheScreenExactly) {
  const SendCase& row = GetParam();
  DisplayDevice device;
  PumpFor(200);  // the window's first events, before the back buffer is made over its surface
  device.Create();
  ASSERT_NE(device.backBuffer, nullptr);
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

// The window is made smaller, larger and then its size again: each size takes its own back buffer over
// the window's new surface (said once by the screen), and a frame drawn on it is shown exactly, the bars
// black.
TEST_P(SendTest, EachSizeOfAResizedWindowShowsItsOwnFrame) {
  const SendCase& row = GetParam();
  DisplayDevice device;
  PumpFor(200);
  device.Create();
  ShowPattern(device);
  const int sizes[][2] = {{800, 600}, {1000, 700}, {1024, 768}};
  for (const auto& size : sizes) {
    const std::string command = "DISPLAY=" + server.display + " xdotool search --name 'Quillmark Tessaly' windowsize " +
                                std::to_string(size[0]) + " " + std::to_string(size[1]);
    ASSERT_EQ(std::system(command.c_str()), 0) << row.name;
    bool followed = false;
    for (int tries = 0; tries < 20 && !followed; ++tries) {
      PumpFor(100);  // the resize reaches the window and the present
      followed = device.FollowResize();
    }
    const std::string at = std::string(row.name) + " at " + std::to_string(size[0]) + " x " + std::to_string(size[1]);
    ASSERT_TRUE(followed) << at << ": the resize was never said";
    ASSERT_NE(device.backBuffer, nullptr) << at;
    Letterbox box{};
    ASSERT_TRUE(LetterboxFor(size[0], size[1], box));
    ASSERT_EQ(device.backBuffer->Width(), box.picture.right - box.picture.left) << at;
    ASSERT_EQ(device.backBuffer->Height(), box.picture.bottom - box.picture.top) << at;
    ShowPattern(device);
    PumpFor(200);
    const Screenshot shot = TakeScreenshot(server.display);
    ASSERT_TRUE(shot.width == 1024 && shot.height == 768) << at;
    int differing = 0;
    std::string first;
    for (int y = 0; y < size[1]; ++y)
      for (int x = 0; x < size[0]; ++x) {
        const bool inside = x >= box.picture.left && x < box.picture.right && y >= box.picture.top && y < box.picture.bottom;
        const std::uint32_t expected = inside ? Pattern(x - box.picture.left, y - box.picture.top) & 0xFFFFFFu : 0;
        if (shot.At(x, y) == expected) continue;
        if (differing++ == 0) first = std::to_string(x) + "," + std::to_string(y);
      }
    EXPECT_EQ(differing, 0) << at << ": window pixels shown wrong, the first at " << first;
  }
  device.Release();
}

INSTANTIATE_TEST_SUITE_P(Ways, SendTest, ::testing::ValuesIn(sendCases), RowName<SendTest::ParamType>);

}  // namespace
