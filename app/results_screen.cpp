#include "app/results_screen.h"

#include <cstdio>

#include "app/best_score_file.h"
#include "app/game_objects.h"
#include "display/display_device.h"
#include "display/full_screen_picture.h"
#include "display/hud.h"
#include "game/screen_layout.h"
#include "platform/clock.h"
#include "platform/folders.h"

namespace {

constexpr const char* BestScoreFileName = "result";
constexpr std::uint32_t ResultsMilliseconds = 10000;

}  // namespace

void ShowResults(const HudFont& font, std::int32_t score, std::uint32_t level) {
  resultsPicture->Draw();
  TextContext text = displayDevice.BeginText(font);
  char scoreText[32];
  const int length = std::snprintf(scoreText, sizeof scoreText, "%d (Level %d)", score, static_cast<int>(level));
  text.Write(ResultsRight, ResultsScoreTop, scoreText, length);

  BestScoreFile file;
  const FolderPath path = FoldersPlayFile(BestScoreFileName);
  if (BestScoreFileOpen(path.text, file)) {
    text.Write(ResultsRight, ResultsBestTop, file.previous.text, static_cast<int>(file.previous.length));
    BestScoreFileKeepBetter(path.text, file, scoreText);
    BestScoreFileClose(file);
  }
  displayDevice.EndText(text);
  ClockSleep(ResultsMilliseconds);
}
