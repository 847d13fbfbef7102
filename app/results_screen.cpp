#include "app/results_screen.h"

#include <algorithm>
#include <cstdio>

#include "app/best_score_file.h"
#include "app/game_objects.h"
#include "app/start_up.h"
#include "display/display_device.h"
#include "display/full_screen_picture.h"
#include "display/hud.h"
#include "game/screen_layout.h"
#include "platform/screen/display_loss.h"
#include "platform/system/clock.h"
#include "platform/system/folders.h"
#include "platform/system/process.h"

namespace {

constexpr std::uint32_t ResultsMilliseconds = 10000;
// After an end signal (a logout, a closed terminal) they stay this much longer, after a second one not at
// all: whoever sends one waits for no ten seconds, and the game is gone within 2 s of the first.
constexpr std::uint32_t AfterEndSignalMilliseconds = 1000;
// A window uncovered meanwhile shows the results again within one frame's time.
constexpr std::uint32_t RepaintCheckMilliseconds = 25;

struct ScoreText {
  char text[32];
  int length;
};

ScoreText FormatScore(std::int32_t score, std::uint32_t level) {
  ScoreText shown{};
  shown.length = std::snprintf(shown.text, sizeof shown.text, "%d (Level %d)", score, static_cast<int>(level));
  return shown;
}

}  // namespace

void ShowResults(HudFont& font, std::int32_t score, std::uint32_t level) {
  // The background's frame is not drawn again: the results picture takes its place in memory.
  backgroundPicture->Release();
  resultsPicture->Load();
  resultsPicture->Draw();
  TextContext text = displayDevice.BeginText(font);
  const ScoreText scoreText = FormatScore(score, level);
  const DisplayDevice& at = displayDevice;
  text.Write(at.Edge(ResultsRight), at.Edge(ResultsScoreTop), scoreText.text, scoreText.length);

  BestScoreFile file;
  const FolderPath path = FoldersPlayFile(ResultFileName);
  const bool opened = BestScoreFileOpen(path.text, file);
  if (opened) {
    text.Write(at.Edge(ResultsRight), at.Edge(ResultsBestTop), file.previous.text,
               static_cast<int>(file.previous.length));
    BestScoreFileKeepBetter(path.text, file, scoreText.text);
    BestScoreFileClose(file);
  }
  DisplayLossSetCallback(nullptr);  // kept: a loss or a frozen display from now on has nothing to keep
  displayDevice.EndText(text);
  // No input is acted on: what the player does meanwhile stays in the queue, which nobody reads again.
  const std::uint32_t start = ClockTicks();
  std::uint32_t shown = ResultsMilliseconds;
  bool shortened = false;
  for (std::uint32_t waited = 0; waited < shown; waited = ClockTicks() - start) {
    const std::uint32_t signals = ProcessEndSignalCount();
    if (signals >= 2) break;
    if (signals == 1 && !shortened) {
      shortened = true;
      shown = std::min(shown, waited + AfterEndSignalMilliseconds);
      continue;
    }
    const std::uint32_t left = shown - waited;
    ClockSleep(left < RepaintCheckMilliseconds ? left : RepaintCheckMilliseconds);
    displayDevice.RepaintExposed();
    if (!FollowWindowSize(font)) continue;
    // A resized window: the screen drawn again for its new size.
    resultsPicture->Draw();
    text = displayDevice.BeginText(font);
    text.Write(at.Edge(ResultsRight), at.Edge(ResultsScoreTop), scoreText.text, scoreText.length);
    if (opened) {
      text.Write(at.Edge(ResultsRight), at.Edge(ResultsBestTop), file.previous.text,
                 static_cast<int>(file.previous.length));
    }
    displayDevice.EndText(text);
  }
}

void KeepBestScore(std::int32_t score, std::uint32_t level) {
  const ScoreText scoreText = FormatScore(score, level);
  BestScoreFile file;
  const FolderPath path = FoldersPlayFile(ResultFileName);
  if (!BestScoreFileOpen(path.text, file)) return;
  BestScoreFileKeepBetter(path.text, file, scoreText.text);
  BestScoreFileClose(file);
}
