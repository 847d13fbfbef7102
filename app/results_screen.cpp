#include "app/results_screen.h"

#include <cstdio>

#include "app/best_score_file.h"
#include "app/game_objects.h"
#include "display/display_device.h"
#include "display/full_screen_picture.h"
#include "display/hud.h"
#include "platform/clock.h"

namespace {

constexpr const char* BestScoreFileName = "result";
constexpr int TextRight = 1000;
constexpr int ScoreTop = 270;
constexpr int PreviousTop = 435;
constexpr std::uint32_t ResultsMilliseconds = 10000;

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

void ShowResults(const HudFont& font, std::int32_t score, std::uint32_t level) {
  resultsPicture->Draw();
  TextContext text = displayDevice.BeginText(font);
  const ScoreText scoreText = FormatScore(score, level);
  text.Write(TextRight, ScoreTop, scoreText.text, scoreText.length);

  BestScoreFile file;
  if (BestScoreFileOpen(BestScoreFileName, file)) {
    text.Write(TextRight, PreviousTop, file.previous.text, static_cast<int>(file.previous.length));
    BestScoreFileKeepBetter(BestScoreFileName, file, scoreText.text);
    BestScoreFileClose(file);
  }
  displayDevice.EndText(text);
  ClockSleep(ResultsMilliseconds);
}

void KeepBestScore(std::int32_t score, std::uint32_t level) {
  const ScoreText scoreText = FormatScore(score, level);
  BestScoreFile file;
  if (!BestScoreFileOpen(BestScoreFileName, file)) return;
  BestScoreFileKeepBetter(BestScoreFileName, file, scoreText.text);
  BestScoreFileClose(file);
}
