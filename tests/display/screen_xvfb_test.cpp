// The real window under an X server of the test's own: a presented frame reaches the screen pixel for
// pixel, and the server's mouse and key releases come back as messages.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "display/display_device.h"
#include "platform/clock.h"
#include "platform/surface.h"
#include "platform/window.h"

namespace {

// Xvfb on a display number it picks itself (-displayfd), so parallel tests never collide.
class XServer {
 public:
  XServer() {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid = fork();
    if (pid == 0) {
      close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      std::freopen("/dev/null", "w", stderr);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    std::string number;
    pollfd wait{fds[0], POLLIN, 0};
    while (pid > 0 && poll(&wait, 1, 10000) > 0) {  // the server answers within 10 s or not at all
      char c = 0;
      if (read(fds[0], &c, 1) != 1 || c == '\n') break;
      number += c;
    }
    close(fds[0]);
    if (!number.empty()) display = ":" + number;
  }
  ~XServer() {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
  }
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  pid_t pid = -1;
  std::string display;
};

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
  void SetUp() override {
    ClockUseReal();
    ASSERT_FALSE(server.display.empty()) << "Xvfb did not start (scripts/setup installs it)";
    setenv("DISPLAY", server.display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    char pattern[] = "/tmp/tessaly-xvfb-XXXXXX";
    folder = mkdtemp(pattern);
    ASSERT_TRUE(WindowOpen("Quillmark Tessaly"));
  }
  void TearDown() override {
    WindowClose();
    std::system(("rm -rf '" + folder + "'").c_str());
  }

  XServer server;
  std::string folder;
};

TEST_F(XvfbTest, APresentedFrameIsOnTheScreenPixelForPixel) {
  DisplayDevice device;
  device.Create();
  device.CaptureWindowRects();
  for (int y = 0; y < 768; ++y) {
    for (int x = 0; x < 1024; ++x) device.backBuffer->Row(y)[x] = Pattern(x, y);
  }
  PumpFor(200);
  device.Present();
  PumpFor(200);
  const std::string shot = folder + "/shot.ppm";
  ASSERT_EQ(std::system(("import -window root -depth 8 ppm:'" + shot + "'").c_str()), 0);
  std::ifstream file(shot, std::ios::binary);
  std::string magic;
  int width = 0, height = 0, maximum = 0;
  file >> magic >> width >> height >> maximum;
  file.get();
  ASSERT_EQ(magic, "P6");
  ASSERT_EQ(width, 1024);
  ASSERT_EQ(height, 768);
  std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 3);
  file.read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
  ASSERT_TRUE(file.good());
  int differing = 0;
  std::string first;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const unsigned char* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 3];
      const std::uint32_t shown = static_cast<std::uint32_t>(p[0] << 16 | p[1] << 8 | p[2]);
      if (shown == Pattern(x, y)) continue;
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
  std::string seen;
  for (const Message& message : PumpFor(500)) {
    switch (message.kind) {
      case MessageKind::KeyUp:
        seen.append(" K").append(std::to_string(message.key));
        break;
      case MessageKind::LeftButtonUp:
        seen.append(" L").append(std::to_string(message.x)).append(",").append(std::to_string(message.y));
        break;
      case MessageKind::RightButtonUp:
        seen.append(" R").append(std::to_string(message.x)).append(",").append(std::to_string(message.y));
        break;
      default:
        break;
    }
  }
  EXPECT_EQ(seen, " L300,40 R5,700 K81 K107 K109 K65");
}

}  // namespace
