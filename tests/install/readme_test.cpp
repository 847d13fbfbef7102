// The README as a player meets it: the two commands first, then the player's text before the
// contributor's, and each figure it quotes the game's own (its options: option_list_test.cpp).
#include <gtest/gtest.h>

#include <string>

#include "game/board.h"
#include "geometry/compose_scale.h"
#include "game/screen_layout.h"
#include "tests/support/play_folder.h"

namespace {

// Holds the README to a fixed reading order and to the game's own constants. It is read once,
// before the tests run, and they search this one string. Some figures come from the headers; the
// two durations are parsed out of .cpp files as text.
const std::string Readme = ReadFile(TESSALY_SOURCE_DIR "/README.md");

// The number a source file sets `name` to ("name = 5000;"), or -1.
long ConstantIn(const char* file, const std::string& name) {
  const std::string source = ReadFile(std::string(TESSALY_SOURCE_DIR "/") + file);
  // The first match counts, even inside a comment or at the end of a longer name.
  const std::size_t at = source.find(name + " = ");
  // The 3 skips " = "; stol then stops at the first non-digit, so "5000;" gives 5000.
  return at == std::string::npos ? -1 : std::stol(source.substr(at + name.size() + 3));
}

TEST(Readme, StartsWithTheTwoCommandsThenThePlayersText) {
  EXPECT_EQ(Readme.rfind("# Tessaly\n\n```sh\n./scripts/play    # fresh Debian 12:", 0), 0u) << Readme.substr(0, 200);
  EXPECT_NE(Readme.find("\n./scripts/test    # fresh Debian 12:"), std::string::npos);
  const char* inOrder[] = {
      "![", "## Installing and starting", "## Playing", "## Your files", "## Reporting a fault", "## Developing"};
  std::size_t from = 0;
  for (const char* heading : inOrder) {
    // Searching from the previous heading's place makes a heading that comes too early count as
    // missing.
    const std::size_t at = Readme.find(heading, from);
    ASSERT_NE(at, std::string::npos) << heading << " missing or out of order";
    from = at;
  }
  // The loop above has already ended the test if "## Developing" is absent, so the cut is real.
  for (const char* contributors : {"Sanitizer", "libFuzzer", "bench"})
    EXPECT_EQ(Readme.substr(0, Readme.find("## Developing")).find(contributors), std::string::npos) << contributors;
}

TEST(Readme, QuotesTheGamesOwnFigures) {
  // Milliseconds divide as integers: 5000 gives "5", and a constant not found (-1) gives "0".
  const std::string figures[] = {
      std::to_string(BoardSize) + " × " + std::to_string(BoardSize) + " board",
      std::to_string(ScreenWidth) + " × " + std::to_string(ScreenHeight) + " at start",
      "a large set drawn at " + std::to_string(ComposeScaleMax) + "×",
      "results screen shows for " + std::to_string(ConstantIn("app/results_screen.cpp", "ResultsMilliseconds") / 1000) +
          " seconds",
      "within about " + std::to_string(ConstantIn("audio/audio.cpp", "OpenBoundMs") / 1000) + " seconds",
  };
  for (const std::string& figure : figures) EXPECT_NE(Readme.find(figure), std::string::npos) << figure;
}

}  // namespace
