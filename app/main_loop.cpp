#include "app/main_loop.h"

#include "app/game_objects.h"
#include "app/results_screen.h"
#include "app/start_up.h"
#include "app/window_proc.h"
#include "audio/audio.h"
#include "display/display_device.h"
#include "display/full_screen_picture.h"
#include "display/gem_sprites.h"
#include "display/hud.h"
#include "display/selection_mark.h"
#include "game/board.h"
#include "platform/clock.h"
#include "platform/display_loss.h"
#include "platform/window.h"

namespace {

constexpr std::uint32_t FrameMilliseconds = 25;
constexpr std::uint32_t AnimationPause = 10;  // after every animation frame
constexpr unsigned ZoomSteps = 100;
constexpr int VanishingSizes = CellSize;

void ShowHud(const HudFont& font) {
  DrawHud(displayDevice, font, gameState.level, gameState.score, gameState.clearedCount, gameState.timeBar);
}

void DrawStillBoard() {
  backgroundPicture->Draw();
  board->Draw(BoardOriginX, BoardOriginY, *gemSprites);
  if (gameState.selection.column != -1 || gameState.selection.row != -1) {
    selectionMark->Draw(BoardOriginX, BoardOriginY, gameState.selection.column, gameState.selection.row);
  }
}

void ShowZoomed(const HudFont& font, unsigned step) {
  backgroundPicture->Draw();
  board->DrawZoomed(BoardOriginX, BoardOriginY, *gemSprites, step);
  ShowHud(font);
  ClockSleep(AnimationPause);
}

// The old board grows out of sight, a new one is made and shrinks into place;
// the time bar stands still meanwhile.
void ReplaceBoard(const HudFont& font) {
  gameState.regenerateRequested = 0;
  WindowStopTimer(gameTimer);
  for (unsigned step = ZoomSteps; step >= 1; --step) ShowZoomed(font, step);
  board->Generate();
  for (unsigned step = 0; step < ZoomSteps; ++step) ShowZoomed(font, step);
  gameTimer = WindowStartTimer(GameTimerId, GameTimerPeriod);
}

// One step of a cascade: the matched gems shrink away (the time bar stands
// still), the step is scored, the gems above fall and new ones fill the gaps.
void RunCascadeStep(const HudFont& font) {
  WindowStopTimer(gameTimer);
  for (int size = VanishingSizes; size >= 1; --size) {
    backgroundPicture->Draw();
    board->DrawVanishing(BoardOriginX, BoardOriginY, *gemSprites, size);
    ShowHud(font);
    ClockSleep(AnimationPause);
  }
  gameTimer = WindowStartTimer(GameTimerId, GameTimerPeriod);
  gameState.ScoreCascadeStep(board->CountMatches());
  backgroundPicture->Draw();
  board->CollapseAndRefill();
  board->Draw(BoardOriginX, BoardOriginY, *gemSprites);
  ShowHud(font);
}

void RunFrame(const HudFont& font) {
  while (WindowShowCursor() < 1) {
  }
  const bool hasMove = board->HasMove();
  if (!hasMove || gameState.regenerateRequested != 0) ReplaceBoard(font);

  const std::uint32_t frameStart = ClockTicks();
  Message message;
  while (WindowPeekMessage(message)) WindowProc(message);
  Audio::Update();

  DrawStillBoard();
  gameState.BeginCascade();
  bool cascaded = false;
  while (board->CountMatches() != 0) {
    RunCascadeStep(font);
    cascaded = true;
  }
  gameState.EndCascade();
  // After a cascade the back buffer still carries the last step's numbers:
  // compose it afresh so old and new numbers never stand one over the other.
  if (cascaded) DrawStillBoard();
  ShowHud(font);

  while (ClockTicks() - frameStart < FrameMilliseconds) ClockSleep(1);  // unsigned: survives the wrap
}

// The display went away in the middle of a game: the score is kept as the results screen keeps it.
void KeepScoreOfLostGame() { KeepBestScore(gameState.score, gameState.level); }

}  // namespace

int RunGame() {
  if (!StartUp()) {
    ShutDown();
    return 1;
  }
  {
    const HudFont font;  // made after start-up, deleted after the results screen
    displayDevice.CaptureWindowRects();
    gameTimer = WindowStartTimer(GameTimerId, GameTimerPeriod);
    DisplayLossSetCallback(KeepScoreOfLostGame);
    while (gameState.quitRequested == 0) RunFrame(font);
    WindowStopTimer(gameTimer);
    ShowResults(font, gameState.score, gameState.level);
  }
  return ShutDown();
}
