#include "app/main_loop.h"

#include "app/game_objects.h"
#include "app/results_screen.h"
#include "app/start_up.h"
#include "app/window_proc.h"
#include "audio/audio.h"
#include "display/board_drawing.h"
#include "display/display_device.h"
#include "display/frame_check.h"
#include "display/full_screen_picture.h"
#include "display/gem_sprites.h"
#include "display/hud.h"
#include "display/selection_mark.h"
#include "display/still_frame.h"
#include "game/board.h"
#include "game/screen_layout.h"
#include "platform/screen/display_loss.h"
#include "platform/screen/window.h"
#include "platform/system/clock.h"

namespace {

constexpr std::uint32_t FrameMilliseconds = 25;
constexpr std::uint32_t AnimationPause = 10;  // after every animation frame
constexpr unsigned ZoomSteps = 100;
constexpr int VanishingSizes = CellSize;
// A sleep wakes up to about a millisecond late: the frame's one long sleep ends this much early and
// short steps take it to the end.
constexpr std::uint32_t PacingMargin = 2;

StillFrame stillFrame;

HudValues HudNow() { return HudValues{gameState.level, gameState.score, gameState.clearedCount, gameState.timeBar}; }

void ShowHud(const HudFont& font) {
  DrawHud(displayDevice, font, gameState.level, gameState.score, gameState.clearedCount, gameState.timeBar);
}

void DrawStillBoard() {
  backgroundPicture->Draw();
  BoardDraw(*board, BoardOriginX, BoardOriginY, *gemSprites);
  if (gameState.selection.column != -1 || gameState.selection.row != -1) {
    selectionMark->Draw(BoardOriginX, BoardOriginY, gameState.selection.column, gameState.selection.row);
  }
}

StillScene SceneNow() {
  StillScene scene{};
  for (int i = 0; i < CellCount; ++i) scene.cells[i] = board->cells[i];
  scene.column = gameState.selection.column;
  scene.row = gameState.selection.row;
  return scene;
}

void ComposeStillWhole(const void* font) {
  DrawStillBoard();
  WriteHud(displayDevice, *static_cast<const HudFont*>(font), HudNow());
}

// The frame's end: composed whole after anything else was drawn or when board or selection changed,
// else only the numbers' boxes (compared with a whole composition in the check mode).
void ShowStillFrame(const HudFont& font) {
  const StillScene scene = SceneNow();
  const HudText numbers = HudTextOf(HudNow());
  if (!stillFrame.Holds(displayDevice, scene)) {
    ComposeStillWhole(&font);
    stillFrame.Remember(displayDevice, scene, numbers);
    displayDevice.Present();
    return;
  }
  SurfaceRect touched[HudLineCount];
  const int count = UpdateHud(displayDevice, font, *backgroundPicture, stillFrame.Hud(), numbers, touched);
  stillFrame.Remember(displayDevice, scene, numbers);
  FrameCheckCompare(displayDevice, ComposeStillWhole, &font);
  displayDevice.PresentTouched(touched, count);
}

void ShowZoomed(const HudFont& font, unsigned step) {
  backgroundPicture->Draw();
  BoardDrawZoomed(*board, BoardOriginX, BoardOriginY, *gemSprites, step);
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
    BoardDrawVanishing(*board, BoardOriginX, BoardOriginY, *gemSprites, size);
    ShowHud(font);
    ClockSleep(AnimationPause);
  }
  gameTimer = WindowStartTimer(GameTimerId, GameTimerPeriod);
  gameState.ScoreCascadeStep(board->CountMatches());
  backgroundPicture->Draw();
  board->CollapseAndRefill();
  BoardDraw(*board, BoardOriginX, BoardOriginY, *gemSprites);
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

  gameState.BeginCascade();
  while (board->CountMatches() != 0) RunCascadeStep(font);
  gameState.EndCascade();
  // After a cascade the back buffer still carries the last step's numbers: it has been drawn on since
  // the last still frame, so this one is composed afresh and old and new numbers never stand one over
  // the other.
  ShowStillFrame(font);

  // One sleep to just before the frame's end, then short steps; unsigned: survives the wrap.
  const std::uint32_t elapsed = ClockTicks() - frameStart;
  if (elapsed + PacingMargin < FrameMilliseconds) ClockSleep(FrameMilliseconds - PacingMargin - elapsed);
  while (ClockTicks() - frameStart < FrameMilliseconds) ClockSleep(1);
}

// The display went away in the middle of a game: the score is kept as the results screen keeps it.
void KeepScoreOfLostGame() { KeepBestScore(gameState.score, gameState.level); }

}  // namespace

int RunGame(std::int32_t window) {
  // Made before the introductory box, not after it: looking the face up and drawing its glyphs takes
  // about 30 ms that the player would otherwise wait for the first frame. Deleted after the results.
  const HudFont font;
  if (!StartUp(window)) {
    ShutDown();
    return 1;
  }
  {
    displayDevice.CaptureWindowRects();
    stillFrame.Forget();
    gameTimer = WindowStartTimer(GameTimerId, GameTimerPeriod);
    DisplayLossSetCallback(KeepScoreOfLostGame);
    while (gameState.quitRequested == 0) RunFrame(font);
    WindowStopTimer(gameTimer);
    ShowResults(font, gameState.score, gameState.level);
    DisplayLossSetCallback(nullptr);  // kept by the results screen: a loss from now on has nothing to keep
  }
  return ShutDown();
}
