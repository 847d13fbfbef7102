// The present itself, under an X server of its own (not the dummy driver): the window's own surface on a
// 1024 x 768, a 1920 x 1080 and a 3840 x 2160 screen, for a frame that changes one number's box (idle
// play), one that changes everywhere (an animation) and one that changes nothing. Per present: the median
// wall time, and the CPU time of this process and of the X server, and the CPU against 1024 x 768's.
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench/cpu_time.h"
#include "display/display_device.h"
#include "platform/screen/surface.h"
#include "platform/screen/window.h"
#include "tests/support/x_server.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int Presents = 300;


struct Figures {
  double wall;     // median, ms
  double cpu;      // this process, ms per present
  double xServer;  // the X server, ms per present
};

enum class Change { Number, Everything, Nothing };

Figures Measure(DisplayDevice& device, pid_t server, Change change) {
  Surface& frame = *device.backBuffer;
  const SurfaceRect box{100, 600, 256, 670};  // about the time bar's number
  std::vector<double> walls;
  double cpu = 0;  // around the presents only, not the drawing of the change
  const double x0 = CpuMillisecondsOf(server);
  for (int n = 0; n < Presents; ++n) {
    const std::uint32_t color = n % 2 == 0 ? 0x335577 : 0x775533;
    if (change == Change::Number) {
      const SurfaceRect at = device.Map(box);
      for (int y = at.top; y < at.bottom; ++y)
        for (int x = at.left; x < at.right; ++x) frame.Row(y)[x] = color ^ static_cast<std::uint32_t>(x & y);
    } else if (change == Change::Everything) {
      for (int y = 0; y < frame.Height(); ++y)
        for (int x = 0; x < frame.Width(); ++x) frame.Row(y)[x] = color ^ static_cast<std::uint32_t>(x ^ y);
    }
    const double cpu0 = ProcessCpuMilliseconds();
    const Clock::time_point start = Clock::now();
    if (change == Change::Everything) {
      device.Present();
    } else {
      device.PresentTouched(&box, 1);
    }
    walls.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    cpu += ProcessCpuMilliseconds() - cpu0;
  }
  cpu /= Presents;
  const double xServer = (CpuMillisecondsOf(server) - x0) / Presents;
  std::sort(walls.begin(), walls.end());
  return Figures{walls[walls.size() / 2], cpu, xServer};
}

}  // namespace

int main() {
  unsetenv("SDL_VIDEODRIVER");
  std::printf(
      "present through the window's surface, %d frames each, under Xvfb; ms per present: median wall, CPU of "
      "this process, of the X server; both CPUs against 1024 x 768's\n",
      Presents);
  const char* changes[] = {"one number's box", "the whole frame", "nothing"};
  Figures reference[3] = {};
  for (const char* screen : {"1024x768x24", "1920x1080x24", "3840x2160x24"}) {
    XServer server(screen);
    if (server.display.empty()) {
      std::fprintf(stderr, "bench_present: Xvfb did not start\n");
      return 1;
    }
    setenv("DISPLAY", server.display.c_str(), 1);
    std::printf("screen %s\n", screen);
    if (!WindowOpen("Quillmark Tessaly")) {
      std::fprintf(stderr, "bench_present: no window\n");
      return 1;
    }
    // The window's first events (its map, its size said again) before the back buffer is made over its surface.
    Message message{};
    for (int round = 0; round < 20; ++round) {
      while (WindowPeekMessage(message)) {
      }
      usleep(10000);
    }
    DisplayDevice device;
    device.Create();
    if (device.backBuffer == nullptr) {
      std::fprintf(stderr, "bench_present: no frame\n");
      return 1;
    }
    device.CaptureWindowRects();
    device.Present();
    for (int change = 0; change < 3; ++change) {
      const Figures f = Measure(device, server.pid, static_cast<Change>(change));
      if (reference[change].wall == 0) reference[change] = f;
      const Figures& r = reference[change];
      std::printf("  %-18s %7.3f %7.3f %7.3f   CPU against 1024 x 768 %.3f\n", changes[change], f.wall, f.cpu, f.xServer,
                  (f.cpu + f.xServer) / std::max(r.cpu + r.xServer, 1e-6));
    }
    device.Release();
    WindowClose();
  }
  return 0;
}
