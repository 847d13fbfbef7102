// How long the game's vanishing run of one cascade step lasts on the real clock: the whole game on the
// caller's display (DISPLAY; SDL's dummy driver without one), real pictures (TESSALY_DATA_DIR), moves
// that score made from the board the game holds, the time from a step's first vanishing frame to the
// refilled board's frame taken at the presents. The run has 75 frames one pause of 10 ms apart, so the
// goal is 750 ms within 5 %. The opening zoom and the results screen run on the virtual clock, so the
// measured moves start at once.
// Usage: bench_vanish_pacing [MOVES]   (default 5; XDG_DATA_HOME: a play folder the game may make)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/game_objects.h"
#include "app/main_loop.h"
#include "game/board.h"
#include "game/screen_layout.h"
#include "platform/screen/window.h"
#include "platform/system/clock.h"
#include "platform/system/folders.h"
#include "platform/test_doors.h"
#include "tests/support/board_moves.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int ZoomFrames = 200;      // the opening board replacement
constexpr int VanishingFrames = 75;  // one cascade step
constexpr double Goal = 750.0;       // milliseconds: 75 pauses of 10 ms

int wanted = 5;
int presents = 0;
int movedAt = 0;  // the present after which the latest move's clicks were queued
Clock::time_point firstVanishing;
std::vector<double> runs;

Message ClickOn(int column, int row) {
  return {MessageKind::LeftButtonUp, 0, BoardOriginX + CellSize * column + CellSize / 2,
          BoardOriginY + CellSize * row + CellSize / 2, 0};
}

void SeePresent(const Surface&) {
  const Clock::time_point now = Clock::now();
  ++presents;
  if (presents == ZoomFrames + 1) ClockUseReal();  // the first ordinary frame: from here on real time
  if (presents <= ZoomFrames + 1) return;
  if (movedAt != 0) {
    const int i = presents - movedAt;
    if (i == 1) firstVanishing = now;
    if (i == VanishingFrames + 1) {
      runs.push_back(std::chrono::duration<double, std::milli>(now - firstVanishing).count());
      movedAt = 0;
    }
    return;
  }
  if (static_cast<int>(runs.size()) >= wanted) {
    if (gameState.quitRequested == 0) {
      ClockUseVirtual(ClockTicks());  // the results screen's pause passes at once
      WindowInjectMessage({MessageKind::KeyUp, KeyQ, 0, 0, 0});
    }
    return;
  }
  // A still board between moves: the last cascade has ended and the next frame takes the clicks.
  Move move;
  if (board->CountMatches() != 0 || !FindMove(*board, true, move)) return;
  WindowInjectMessage(ClickOn(move.column, move.row));
  WindowInjectMessage(ClickOn(move.toColumn, move.toRow));
  movedAt = presents;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) wanted = std::max(1, std::atoi(argv[1]));
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (std::getenv("DISPLAY") == nullptr) setenv("SDL_VIDEODRIVER", "dummy", 0);
  static FolderPath data;  // found and entered as the game's own entry does
  static PlayFolderFiles play;
  if (!FoldersFindData(data) || !FoldersPreparePlay(data, play) || !FoldersEnter(data, play)) return 1;
  MusicUseFakeSink();
  MessageBoxAnswerAtOnce(1);      // the introductory box closes at once
  ClockUseVirtual(ClockTicks());  // the zoom takes no time
  ScreenSetPresentHook(SeePresent);
  const int status = RunGame();
  ScreenSetPresentHook(nullptr);
  if (runs.empty()) {
    std::fprintf(stderr, "bench_vanish_pacing: no move was measured (status %d)\n", status);
    return 1;
  }
  std::vector<double> sorted = runs;
  std::sort(sorted.begin(), sorted.end());
  const double median = sorted[sorted.size() / 2];
  std::printf("vanishing run of 75 frames, ms:");
  for (const double run : runs) std::printf(" %.1f", run);
  std::printf("\nmedian %.1f ms, %.3f x 75 pauses of 10 ms (goal within 5 %%: %s)\n", median, median / Goal,
              median >= Goal * 0.95 && median <= Goal * 1.05 ? "met" : "MISSED");
  return status;
}
