// The game's frames on the desktops it meets, each under an Xvfb of its size, drawn at the desktop's own
// resolution straight into the window's surface from pictures made once for its scale (the build's own)
// and sent where they changed: the opening zoom (200 frames),
// a vanish (75 frames, three gems shrinking), idle play (the time bar's number, 40 a second). For each,
// the wall time per frame (compose + present), the CPU of this process and of the X server per frame,
// and how long the zoom and the vanish take as the game plays them (frames + its 10 ms pause after each)
// against 1024 x 768. Then the memory at each scale s: the frame (the window's surface), the pictures
// made at s, the peak (VmHWM) of a process that did only that desktop. Usage: bench_scale [data folder [screen...]] (default: the
// build's, and the four screens; "vs 1x" is then against the first screen given).
#include <sys/wait.h>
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
#include "display/board_drawing.h"
#include "display/display_device.h"
#include "display/frame_painter.h"
#include "display/frame_scene.h"
#include "display/full_screen_picture.h"
#include "display/gem_sprites.h"
#include "display/hud.h"
#include "display/selection_mark.h"
#include "game/board.h"
#include "game/game_files.h"
#include "game/screen_layout.h"
#include "platform/screen/screen.h"
#include "platform/screen/surface.h"
#include "platform/screen/window.h"
#include "platform/screen/window_internal.h"
#include "tests/support/x_server.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double AnimationPause = 10.0;  // ms after every animation frame, as the game sleeps


long PeakKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return 0;
}

// The window's own surface, the one frame held: the window's size in pixels, 4 bytes each.
double WindowSurfaceMegabytes() {
  int width = 0, height = 0;
  if (!WindowSizeInPixels(width, height)) return 0;
  return 4.0 * width * height / 1048576;
}

struct Figures {
  double wall;     // median ms per frame
  double total;    // ms for all frames as the game plays them (pauses included)
  double cpu;      // ms per frame, this process
  double xServer;  // ms per frame, the X server
};

template <typename Frame>
Figures Measure(pid_t server, int frames, double pause, Frame frame) {
  std::vector<double> walls;
  double total = 0;
  const double cpu0 = ProcessCpuMilliseconds();
  const double x0 = CpuMillisecondsOf(server);
  for (int n = 0; n < frames; ++n) {
    const Clock::time_point start = Clock::now();
    frame(n);
    const double wall = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    walls.push_back(wall);
    total += wall + pause;
    usleep(static_cast<useconds_t>(pause * 1000));
  }
  const double cpu = (ProcessCpuMilliseconds() - cpu0) / frames;
  const double xServer = (CpuMillisecondsOf(server) - x0) / frames;
  std::sort(walls.begin(), walls.end());
  return Figures{walls[walls.size() / 2], total, cpu, xServer};
}

// One desktop, in a process of its own so that its peak memory is its own. Prints one line per figure.
int RunDesktop(const char* screen, const char* out) {
  XServer server(screen);
  if (server.display.empty()) return 1;
  setenv("DISPLAY", server.display.c_str(), 1);
  if (!WindowOpen("Quillmark Tessaly")) return 1;
  const long before = PeakKilobytes();
  DisplayDevice device;
  device.Create();
  if (device.backBuffer == nullptr) return 1;
  device.CaptureWindowRects();
  GemSprites sprites(device);
  FullScreenPicture background(device, GameFile::Background);
  FullScreenPicture results(device, GameFile::Results);
  SelectionMark mark(device);
  HudFont font;
  font.SetScale(device.scale);
  Board board;
  board.Generate();
  // Three of a kind in the top row: the vanish's gems.
  for (int column = 0; column < 3; ++column) board.cells[column] = 1;
  board.cells[3] = 2;
  board.cells[BoardSize] = 3;

  const auto bytes = [](const Surface* s) { return s == nullptr ? 0.0 : 4.0 * s->Width() * s->Height() / 1048576; };
  double pictures = bytes(background.surface) + bytes(results.surface) + bytes(mark.surface);
  for (const Surface* gem : sprites.surfaces) pictures += 2 * bytes(gem);  // and its copy prepared at the cell size

  // As the game draws its frames: a scene each, drawn and sent where it changed (display/frame_painter.h).
  const FrameArt art{&background, &sprites, &mark, &font};
  FramePainter painter;
  const HudText hud = HudTextOf(HudValues{1, 0, 0, 5000.0f});
  const Figures zoom = Measure(server.pid, 200, AnimationPause, [&](int n) {
    painter.Show(device, art, FrameSceneZoomed(board, static_cast<unsigned>(n < 100 ? 100 - n : n - 99), hud));
  });
  const Figures vanish = Measure(server.pid, 75, AnimationPause, [&](int n) {
    painter.Show(device, art, FrameSceneVanishing(board, CellSize - n, hud));
  });
  const Figures idle = Measure(server.pid, 200, 25.0, [&](int n) {
    painter.Show(device, art,
                 FrameSceneStill(board, -1, -1, HudTextOf(HudValues{1, 0, 0, 5000.0f - static_cast<float>(n + 1)})));
  });
  const long peak = PeakKilobytes();
  std::FILE* file = std::fopen(out, "w");
  if (file == nullptr) return 1;
  const double scale = static_cast<double>(device.scale.number) / device.scale.unit;
  std::fprintf(file, "%.4f %.3f %.1f %.3f %.3f %.3f %.1f %.3f %.3f %.3f %.3f %.3f %.1f %.1f %.1f %.1f\n", scale, zoom.wall,
               zoom.total, zoom.cpu, zoom.xServer, vanish.wall, vanish.total, vanish.cpu, vanish.xServer, idle.wall,
               idle.cpu, idle.xServer, WindowSurfaceMegabytes(), pictures, before / 1024.0, peak / 1024.0);
  std::fclose(file);
  sprites.Release();
  background.Release();
  results.Release();
  mark.Release();
  device.Release();
  WindowClose();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  unsetenv("SDL_VIDEODRIVER");
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const char* data = argc > 1 ? argv[1] : TESSALY_BUILD_DATA_FOLDER;
  setenv("TESSALY_DATA_DIR", data, 1);
  // The pictures are read relative to the data folder, as the game reads them once it has entered it.
  if (chdir(data) != 0) {
    std::fprintf(stderr, "bench_scale: no data folder %s\n", data);
    return 1;
  }
  std::vector<const char*> screens = {"1024x768x24", "1920x1080x24", "2560x1440x24", "3840x2160x24"};
  if (argc > 2) screens.assign(argv + 2, argv + argc);
  double zoomAtOne = 0, vanishAtOne = 0;
  std::printf("frames drawn at the window's resolution from the build's pictures, under Xvfb (window surface)\n");
  std::printf("%-10s %5s | %-34s | %-34s | %-22s\n", "screen", "s", "zoom: ms/frame  whole s  vs 1x  cpu+X",
              "vanish: ms/frame  whole s  vs 1x  cpu+X", "idle: ms/frame  cpu+X");
  std::vector<std::string> memory;
  for (const char* screen : screens) {
    char out[] = "/tmp/tessaly-bench-scale-XXXXXX";
    const int fd = mkstemp(out);
    if (fd < 0) return 1;
    close(fd);
    std::fflush(stdout);  // or the child prints what is buffered again
    const pid_t child = fork();
    if (child == 0) _exit(RunDesktop(screen, out));
    int status = 0;
    waitpid(child, &status, 0);
    std::FILE* file = std::fopen(out, "r");
    double f[16] = {};
    int got = 0;
    if (file != nullptr) {
      for (double& v : f) got += std::fscanf(file, "%lf", &v) == 1 ? 1 : 0;
      std::fclose(file);
    }
    std::remove(out);
    if (status != 0 || got != 16) {
      std::fprintf(stderr, "bench_scale: %s failed\n", screen);
      return 1;
    }
    if (zoomAtOne == 0) zoomAtOne = f[2], vanishAtOne = f[6];
    std::printf("%-10.9s %5.3f | %8.2f %9.2f %7.3f %7.2f | %8.2f %9.2f %7.3f %7.2f | %8.2f %7.2f\n", screen, f[0], f[1],
                f[2] / 1000, f[2] / zoomAtOne, f[3] + f[4], f[5], f[6] / 1000, f[6] / vanishAtOne, f[7] + f[8], f[9],
                f[10] + f[11]);
    char line[200];
    std::snprintf(
        line, sizeof line,
        "%-10.9s s=%.3f: frame (the window's surface) %6.1f MB, pictures at s %6.1f MB, peak %6.1f MB (%.1f MB with "
        "the window alone)",
        screen, f[0], f[12], f[13], f[15], f[14]);
    memory.push_back(line);
  }
  std::printf("\nmemory\n");
  for (const std::string& line : memory) std::printf("  %s\n", line.c_str());
  return 0;
}
