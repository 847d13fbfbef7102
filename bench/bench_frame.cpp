// One full game frame composed on the back buffer (background, 100 gems, the mark, the HUD), against the
// painter's frames that change little: a still frame whose two numbers changed, and a vanishing frame of
// one line of three; and the same 100 gems through our keyed scaler and through the library's.
// (The present is measured under a real X server by bench_present.)
// Goals on this machine: composing <= 2 ms median; our scaler >= 7x faster than the library's.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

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
#include "platform/screen/surface.h"
#include "platform/screen/surface_internal.h"
#include "platform/screen/window.h"
#include "platform/test_doors.h"

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

double Median(std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  return samples[samples.size() / 2];
}

// Pictures like the game's: a gradient background, round gems on white, a frame with a white middle.
void WritePictures() {
  std::filesystem::create_directory(std::filesystem::path(GameFilePath(GameFile::Background)).parent_path());
  Surface background(ScreenWidth, ScreenHeight, 0);
  for (int y = 0; y < ScreenHeight; ++y) {
    for (int x = 0; x < ScreenWidth; ++x)
      background.Row(y)[x] = static_cast<std::uint32_t>((x / 4) << 16 | (y / 3) << 8 | 0x40);
  }
  SurfaceSaveBitmap(background, GameFilePath(GameFile::Background));
  for (int kind = 0; kind < GemKindCount; ++kind) {
    Surface gem(GemPictureSize, GemPictureSize, 0);
    for (int y = 0; y < GemPictureSize; ++y) {
      for (int x = 0; x < GemPictureSize; ++x) {
        const double distance = std::hypot(x - 37.0, y - 37.0);
        gem.Row(y)[x] = distance > 34.0 ? 0xFFFFFF : static_cast<std::uint32_t>(0x202020 * (kind + 1) + x + y);
      }
    }
    SurfaceSaveBitmap(gem, GameFilePath(GemFile(kind)));
  }
  constexpr int Last = MarkPictureSize - 1;
  Surface mark(MarkPictureSize, MarkPictureSize, 0);
  SurfaceFill(mark, 0xFFFFFF);
  for (int i = 0; i < MarkPictureSize; ++i)
    mark.Row(0)[i] = mark.Row(Last)[i] = mark.Row(i)[0] = mark.Row(i)[Last] = 0xFFCC00;
  SurfaceSaveBitmap(mark, GameFilePath(GameFile::Mark));
}

}  // namespace

int main() {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  unsetenv("DISPLAY");
  char pattern[] = "/tmp/tessaly-bench-XXXXXX";
  const std::filesystem::path folder = mkdtemp(pattern);
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  WritePictures();

  if (!WindowOpen("Quillmark Tessaly")) {
    std::fprintf(stderr, "bench_frame: no dummy window\n");
    return 1;
  }
  DisplayDevice device;
  device.Create();
  GemSprites* sprites = new GemSprites(device);
  FullScreenPicture* background = new FullScreenPicture(device, GameFile::Background);
  Board* board = new Board;
  board->Generate();
  SelectionMark* mark = new SelectionMark(device);
  HudFont font;

  constexpr int Frames = 400;
  device.clientRect = WindowRect{0, 0, 0, 0};  // composing alone: until the rectangles are taken nothing is shown
  std::vector<double> compose;
  std::vector<double> numbers;
  std::vector<double> vanishing;
  const FrameArt art{background, sprites, mark, &font};
  FramePainter painter;
  Board lined = *board;  // one line of three in row 4
  lined.cells[43] = lined.cells[44] = lined.cells[45] = lined.cells[42] == 0 ? 1 : 0;
  for (int frame = 0; frame < Frames; ++frame) {
    const HudText values = HudTextOf(HudValues{3, 12345 + frame, 678, 5000.0f - static_cast<float>(frame)});
    Clock::time_point start = Clock::now();
    FrameComposeWhole(device, art, FrameSceneStill(*board, frame % 10, 3, values));
    compose.push_back(Milliseconds(Clock::now() - start));
    painter.Show(device, art, FrameSceneStill(*board, frame % 10, 3, values));

    // The next still frame: the score and the time bar changed, the board did not.
    const HudText next = HudTextOf(HudValues{3, 12346 + frame, 678, 4999.0f - static_cast<float>(frame)});
    start = Clock::now();
    painter.Show(device, art, FrameSceneStill(*board, frame % 10, 3, next));
    numbers.push_back(Milliseconds(Clock::now() - start));

    painter.Show(device, art, FrameSceneVanishing(lined, 75 - frame % 74, next));
    start = Clock::now();
    painter.Show(device, art, FrameSceneVanishing(lined, 74 - frame % 74, next));
    vanishing.push_back(Milliseconds(Clock::now() - start));
  }

  // The same 100 gems at the cell size (74 x 74 source onto 75 x 75), ours against the library's.
  // Unprepared copies of the gems show the scaling loop itself, without the start-up scaling.
  constexpr int Rounds = 100;
  Surface* unprepared[GemKindCount];
  for (int kind = 0; kind < GemKindCount; ++kind) {
    unprepared[kind] = new Surface(GemPictureSize, GemPictureSize, 1);
    SurfaceCopyFrom(*unprepared[kind], *sprites->surfaces[kind], 0, 0);
  }
  std::vector<double> ours;
  std::vector<double> loop;
  std::vector<double> library;
  for (int round = 0; round < Rounds; ++round) {
    Clock::time_point start = Clock::now();
    for (int index = 0; index < CellCount; ++index) {
      const SurfaceRect to{BoardOriginX + CellSize * (index % BoardSize), BoardOriginY + CellSize * (index / BoardSize),
                           0, 0};
      SurfaceBlitScaled(*device.backBuffer, SurfaceRect{to.left, to.top, to.left + CellSize, to.top + CellSize},
                        *unprepared[board->cells[index]], SurfaceRect{0, 0, GemShownSize, GemShownSize});
    }
    loop.push_back(Milliseconds(Clock::now() - start));
    start = Clock::now();
    for (int index = 0; index < CellCount; ++index) {
      const SurfaceRect to{BoardOriginX + CellSize * (index % BoardSize), BoardOriginY + CellSize * (index / BoardSize),
                           0, 0};
      SurfaceBlitScaled(*device.backBuffer, SurfaceRect{to.left, to.top, to.left + CellSize, to.top + CellSize},
                        *sprites->surfaces[board->cells[index]], SurfaceRect{0, 0, GemShownSize, GemShownSize});
    }
    ours.push_back(Milliseconds(Clock::now() - start));
    start = Clock::now();
    for (int index = 0; index < CellCount; ++index) {
      const SurfaceRect to{BoardOriginX + CellSize * (index % BoardSize), BoardOriginY + CellSize * (index / BoardSize),
                           0, 0};
      SurfaceBlitScaledByLibrary(
          *device.backBuffer, SurfaceRect{to.left, to.top, to.left + CellSize, to.top + CellSize},
          *sprites->surfaces[board->cells[index]], SurfaceRect{0, 0, GemShownSize, GemShownSize});
    }
    library.push_back(Milliseconds(Clock::now() - start));
  }

  const double composeMedian = Median(compose);
  const double oursMedian = Median(ours);
  const double libraryMedian = Median(library);
  std::printf("frame: background, 100 gems, mark, HUD on the back buffer, %d frames\n", Frames);
  std::printf("  compose            median %7.3f ms  (goal <= 2 ms: %s)\n", composeMedian,
              composeMedian <= 2.0 ? "met" : "MISSED");
  std::printf("  two numbers alone  median %7.3f ms  (a still frame: their boxes restored and written)\n",
              Median(numbers));
  std::printf("  vanishing frame    median %7.3f ms  (three cells restored and drawn)\n", Median(vanishing));
  std::printf("100 gems, 74 x 74 onto 75 x 75, keyed, %d rounds\n", Rounds);
  std::printf("  ours, as drawn     median %7.3f ms  (scaled once at start-up, opaque runs copied per frame)\n",
              oursMedian);
  std::printf("  ours, scaling loop median %7.3f ms\n", Median(loop));
  std::printf("  SDL_BlitScaled     median %7.3f ms\n", libraryMedian);
  std::printf("  ratio              %7.1f x  (goal >= 7x: %s)\n", libraryMedian / oursMedian,
              libraryMedian / oursMedian >= 7.0 ? "met" : "MISSED");

  for (Surface* surface : unprepared) delete surface;
  mark->Release();
  delete mark;
  delete board;
  sprites->Release();
  delete sprites;
  background->Release();
  delete background;
  device.Release();
  WindowClose();
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(folder);
  return 0;
}
