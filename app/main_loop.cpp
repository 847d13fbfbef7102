#include "app/main_loop.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "app/game_objects.h"
#include "app/results_screen.h"
#include "app/start_up.h"
#include "app/window_proc.h"
#include "audio/audio.h"
#include "display/display_device.h"
#include "display/frame_painter.h"
#include "display/frame_scene.h"
#include "display/full_screen_picture.h"
#include "display/gem_sprites.h"
#include "display/hud.h"
#include "display/selection_mark.h"
#include "game/board.h"
#include "game/screen_layout.h"
#include "platform/screen/display_loss.h"
#include "platform/screen/window.h"
#include "platform/system/clock.h"
#include "platform/system/process.h"

namespace {

constexpr std::uint32_t FrameMilliseconds = 25;
constexpr std::uint32_t AnimationPause = 10;  // after every animation frame
constexpr unsigned ZoomSteps = 100;
constexpr int VanishingSizes = CellSize;

FramePainter painter;

// What every frame asks of the board, worked out again only when its cells changed: a board at rest
// stays the same from frame to frame, and searching it for a move in every frame would take 2 % of the
// idle game's main thread.
class BoardFacts {
 public:
  bool HasMove(Board& of) {
    Refresh(of);
    return hasMove;
  }
  std::int32_t CountMatches(Board& of) {
    Refresh(of);
    return matches;
  }

 private:
  void Refresh(Board& of) {
    if (known && std::memcmp(seen.cells, of.cells, sizeof seen.cells) == 0) return;
    hasMove = of.HasMove();
    matches = of.CountMatches();
    seen = of;
    known = true;
  }

  Board seen{};
  bool known = false;
  bool hasMove = false;
  std::int32_t matches = 0;
};

BoardFacts boardFacts;

// flag: the board is one dealt to the player. Until the opening zoom deals the first, the start-up's
// cleared board stands, all of one kind: a line everywhere that no move made. Read by the display-loss
// callback, which may run on the watch's thread.
std::atomic<std::int32_t> boardDealt{0};

HudText HudNow() {
  return HudTextOf(HudValues{gameState.level, gameState.score, gameState.clearedCount, gameState.timeBar});
}

void Show(HudFont& font, const FrameScene& scene) {
  if (FollowWindowSize(font)) painter.Forget();
  painter.Show(displayDevice, FrameArt{backgroundPicture, gemSprites, selectionMark, &font}, scene);
}

// Animation frames keep one pause apart on the clock, whatever drawing one costs: a run of n steps
// lasts n pauses, not n pauses plus n drawings. Where drawing a frame takes longer than its pause (a
// large desktop on a slow machine), the steps it overran are not drawn, so the run still lasts n pauses.
class AnimationPacer {
 public:
  AnimationPacer() : deadline(ClockTicks()) {}
  // Waits for the next frame's time and says how many steps the animation moves on: 1, or more after
  // a frame that overran.
  unsigned Pause() {
    deadline += AnimationPause;  // unsigned: survives the wrap
    const std::uint32_t late = ClockTicks() - deadline;
    if (late >= 0x80000000u) {  // the deadline is still ahead
      ClockSleepUntil(deadline);
      return 1;
    }
    const std::uint32_t overran = late / AnimationPause;
    deadline += overran * AnimationPause;
    return 1 + overran;
  }

 private:
  std::uint32_t deadline;
};

// The next step of a run from `from` toward `last` (inclusive) after a pause of `advance` steps; the
// last step is always drawn.
unsigned StepDown(unsigned step, unsigned advance, unsigned last) {
  return step > last + advance ? step - advance : (step == last ? last - 1 : last);
}

// After an end signal the game ends within 2 s of it: an animation under way stops where it is (a zoom
// lasts 2 s, a cascade 0.75 s a step), its board and score made as they would have been without frames.
bool EndSignalCame() { return ProcessEndSignalCount() != 0; }

// The old board grows out of sight, a new one is made and shrinks into place;
// the time bar stands still meanwhile.
void ReplaceBoard(HudFont& font) {
  gameState.regenerateRequested = 0;
  WindowStopTimer(gameTimer);
  AnimationPacer pacer;
  for (unsigned step = ZoomSteps; step >= 1 && !EndSignalCame();) {
    Show(font, FrameSceneZoomed(*board, step, HudNow()));
    step = StepDown(step, pacer.Pause(), 1);
  }
  board->Generate();
  boardDealt.store(1);
  for (unsigned step = 0; step < ZoomSteps && !EndSignalCame();) {
    Show(font, FrameSceneZoomed(*board, step, HudNow()));
    const unsigned advance = pacer.Pause();
    step = step + 1 == ZoomSteps ? ZoomSteps : std::min(step + advance, ZoomSteps - 1);
  }
  gameTimer = WindowStartTimer(GameTimerId, GameTimerPeriod);
}

// One step of a cascade: the matched gems shrink away (the time bar stands
// still), the step is scored, the gems above fall and new ones fill the gaps.
void RunCascadeStep(HudFont& font) {
  WindowStopTimer(gameTimer);
  AnimationPacer pacer;
  for (unsigned size = VanishingSizes; size >= 1 && !EndSignalCame();) {
    Show(font, FrameSceneVanishing(*board, static_cast<int>(size), HudNow()));
    size = StepDown(size, pacer.Pause(), 1);
  }
  gameTimer = WindowStartTimer(GameTimerId, GameTimerPeriod);
  gameState.ScoreCascadeStep(board->CountMatches());
  board->CollapseAndRefill();
  Show(font, FrameSceneStill(*board, -1, -1, HudNow()));  // the refilled board, without the mark
}

void RunFrame(HudFont& font) {
  const bool hasMove = boardFacts.HasMove(*board);
  if (!hasMove || gameState.regenerateRequested != 0) ReplaceBoard(font);

  const std::uint32_t frameStart = ClockTicks();
  Message message;
  while (WindowPeekMessage(message)) WindowProc(message);
  Audio::Update();

  gameState.BeginCascade();
  while (boardFacts.CountMatches(*board) != 0 && !EndSignalCame()) RunCascadeStep(font);
  // An end signal stopped the cascade: its other steps are played out without frames (each refill
  // seeded a step apart, as the frames would have left them), and it ends there.
  if (boardFacts.CountMatches(*board) != 0) {
    gameState.ResolveCascade(*board, VanishingSizes * AnimationPause);
  } else {
    gameState.EndCascade();
  }
  // The frame's end, after a cascade too: its numbers are drawn over a restored box, so old and new
  // numbers never stand one over the other.
  Show(font, FrameSceneStill(*board, gameState.selection.column, gameState.selection.row, HudNow()));

  ClockSleepUntil(frameStart + FrameMilliseconds);  // unsigned: survives the wrap; none when already late
}

// The display went away, or froze, in the middle of a game: the cascade under way, which needs no display,
// is played out and scored on copies (this may run on the watch's thread while the game's is stuck in a
// call to the display), and the score is kept as the results screen keeps it. Only a dealt board's
// lines are the player's: before the first deal nothing was scored, and nothing is kept.
void KeepScoreOfLostGame() {
  GameState state = gameState;
  Board played = *board;
  if (boardDealt.load() != 0) state.ResolveCascade(played, VanishingSizes * AnimationPause);
  KeepBestScore(state.score, state.level);
}

}  // namespace

int RunGame(const GameOptions& options) {
  // Drawn by StartUp before the introductory box, at the window's scale; deleted after the results.
  HudFont font(ScreenScale{0, 0});
  if (!StartUp(options, font)) {
    ShutDown();
    return 1;
  }
  font.SetScale(displayDevice.scale);  // drawn again only where the window came out another size than planned
  ProcessReleaseFreedMemory();  // start-up's temporaries are freed: nothing is allocated from here on
  {
    displayDevice.CaptureWindowRects();
    // The cursor shows while its display count is 1 or more; the count is 0 when the window opens and
    // nothing in the game lowers it, so raising it until it shows is done once, here.
    while (WindowShowCursor() < 1) {
    }
    painter.Forget();
    gameTimer = WindowStartTimer(GameTimerId, GameTimerPeriod);
    boardDealt.store(0);  // StartUp cleared the board
    DisplayLossSetCallback(KeepScoreOfLostGame);
    while (gameState.quitRequested == 0) RunFrame(font);
    WindowStopTimer(gameTimer);
    ShowResults(font, gameState.score, gameState.level);  // clears the callback once the score is kept
  }
  return ShutDown();
}
