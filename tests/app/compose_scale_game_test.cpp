// Whole games composed at k = 2 and 3, headless: each frame at 3x, where the large set is used as it is, is
// the 1x frame of the same game drawn 3 times larger (the board, the zooms, the vanishing gems and the mark at
// 3 times their places and sizes); at 2x the pictures are resampled from the large set, so only their places
// are the 1x ones; at both every frame composed in part equals a whole composition from the k-times pictures
// (the check mode at k).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/game_objects.h"
#include "app/main_loop.h"
#include "display/frame_check.h"
#include "game/board.h"
#include "game/game_files.h"
#include "game/screen_layout.h"
#include "platform/screen/screen.h"
#include "platform/screen/window.h"
#include "platform/sound/music.h"
#include "platform/system/clock.h"
#include "platform/test_doors.h"
#include "tests/support/board_moves.h"
#include "tests/support/plain_pictures.h"

namespace {

std::function<void(int, const Surface&)> onPresent;
int presents = 0;

void SeeFrame(const Surface& frame) {
  ++presents;
  if (onPresent) onPresent(presents, frame);
}

constexpr int ZoomFrames = 200;
// The frames compared: the growing and shrinking zoom, the first still frame, then a swap's vanishing gems
// and the mark until the board is still again; not the results screen (its texts are the font's at k).
bool Compared(int n) { return n < ZoomFrames + 125 && (n % 9 == 3 || (n > ZoomFrames && n % 3 == 0)); }

Message LeftUpOnCell(int column, int row) {
  return {MessageKind::LeftButtonUp, 0, BoardOriginX + CellSize * column + CellSize / 2,
          BoardOriginY + CellSize * row + CellSize / 2, 0};
}

// Plain pictures, a background that differs from point to point, and each picture again k times larger.
void SavePatternedPictures(const PlayFolder& folder) {
  play::SavePictures(folder);
  Surface patterned(ScreenWidth, ScreenHeight, 0);
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x) patterned.Row(y)[x] = static_cast<std::uint32_t>(x * 0x0301 + y * 0x050700);
  folder.Save(patterned, GameFilePath(GameFile::Background));
  play::SaveEnlargedPictures(folder);
}

// One game at compose scale k: a swap after the opening zoom, a selection, Q. Sees every frame.
void PlayAt(int k, const std::function<void(int, const Surface&)>& see) {
  ScreenForceComposeScale(k);
  ClockUseVirtual(100000);
  MessageBoxAnswerAtOnce(1);
  presents = 0;
  gameState = GameState{};
  onPresent = [&](int n, const Surface& frame) {
    if (n == ZoomFrames + 5) {
      Move move;
      ASSERT_TRUE(FindMove(*board, true, move));
      WindowInjectMessage(LeftUpOnCell(move.column, move.row));
      WindowInjectMessage(LeftUpOnCell(move.toColumn, move.toRow));
    }
    if (n == ZoomFrames + 110) WindowInjectMessage(LeftUpOnCell(4, 6));  // a mark that stays
    if (n == ZoomFrames + 130) WindowInjectMessage({MessageKind::KeyUp, KeyQ, 0, 0, 0});
    see(n, frame);
  };
  EXPECT_EQ(RunGame(), 0);
  ScreenForceComposeScale(0);
}

class ComposedAtScale : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("DISPLAY");
    MusicUseFakeSink();
    ScreenSetPresentHook(SeeFrame);
    FrameCheckSetEnabled(true);
  }
  void TearDown() override {
    FrameCheckSetEnabled(false);
    ScreenSetPresentHook(nullptr);
    onPresent = nullptr;
    ClockUseReal();
    MessageBoxAnswerAtOnce(0);
  }
  PlayFolder folder{SavePatternedPictures};
};

TEST_P(ComposedAtScale, EveryFrameIsTheOneTimesFrameKTimesLargerAndPartsEqualWholes) {
  const int k = GetParam();
  std::map<int, std::unique_ptr<Surface>> oneTimes;
  PlayAt(1, [&](int n, const Surface& frame) {
    if (!Compared(n)) return;
    auto copy = std::make_unique<Surface>(ScreenWidth, ScreenHeight, 0);
    SurfaceCopyFrom(*copy, frame, 0, 0);
    oneTimes[n] = std::move(copy);
  });
  ASSERT_EQ(FrameCheckDiffering(), 0) << "at 1x";
  const int presentsAtOne = presents;
  FrameCheckSetEnabled(true);

  int compared = 0, wrongSize = 0;
  std::string first;
  // The numbers are written with the font at k times its size, not a copy of the 1x glyphs: the panel left
  // of the board is left out here and checked by the check mode.
  const int fromX = LayoutAt(BoardOriginX + MarkOffset, k);
  PlayAt(k, [&](int n, const Surface& frame) {
    if (frame.Width() != LayoutAt(ScreenWidth, k) || frame.Height() != LayoutAt(ScreenHeight, k)) {
      ++wrongSize;
      return;
    }
    const auto one = oneTimes.find(n);
    if (one == oneTimes.end() || k != GameFileLargeScale) return;
    ++compared;
    for (int y = 0; y < frame.Height() && first.empty(); ++y) {
      const std::uint32_t* shown = frame.Row(y);
      const std::uint32_t* small = static_cast<const Surface&>(*one->second).Row(y / k);
      for (int x = fromX; x < frame.Width(); ++x) {
        if (((shown[x] ^ small[x / k]) & 0xFFFFFFu) == 0) continue;
        first = "frame " + std::to_string(n) + " at " + std::to_string(x) + "," + std::to_string(y);
        break;
      }
    }
  });
  EXPECT_EQ(wrongSize, 0) << "frames not " << k << " times 1024 x 768";
  EXPECT_EQ(presents, presentsAtOne) << "the same game, frame for frame";
  EXPECT_GE(compared, k == GameFileLargeScale ? 50 : 0);
  EXPECT_EQ(first, "") << "first pixel unlike the 1x frame's";
  EXPECT_EQ(FrameCheckDiffering(), 0) << "of " << FrameCheckCompared() << " frames composed in part at " << k;
  EXPECT_GE(FrameCheckCompared(), 10);
}

// With the large set gone but for one picture cut short, the game says so once, makes every picture from the
// 1x set and plays the same game to its end, every frame composed in part equal to a whole one.
TEST_P(ComposedAtScale, ABrokenLargeSetGivesWayToTheOneTimesPicturesAndTheGamePlays) {
  const int k = GetParam();
  for (int index = 0; index < GameFileCount; ++index)
    if (GameFiles[index].scales == GameFileScales::LargeSet)
      std::filesystem::remove(GameFilePathIn(static_cast<GameFile>(index), GameFileSet::Large).text);
  const std::string cut = GameFilePathIn(GameFile::Background, GameFileSet::Large).text;
  folder.Write(cut, std::string("\x89PNG\r\n\x1a\n", 8));
  testing::internal::CaptureStderr();
  int frames = 0, wrongSize = 0;
  PlayAt(k, [&](int, const Surface& frame) {
    ++frames;
    if (frame.Width() != LayoutAt(ScreenWidth, k) || frame.Height() != LayoutAt(ScreenHeight, k)) ++wrongSize;
  });
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(wrongSize, 0);
  EXPECT_GE(frames, ZoomFrames + 130) << "the game ended before its Q";
  EXPECT_EQ(FrameCheckDiffering(), 0) << "of " << FrameCheckCompared() << " frames composed in part at " << k;
  const std::string line = " is missing, damaged or not ";
  ASSERT_NE(said.find(line), std::string::npos) << said;
  EXPECT_EQ(said.find(line), said.rfind(line)) << "said more than once: " << said;
  EXPECT_EQ(said.find("is missing or cannot be read"), std::string::npos) << said;
}

INSTANTIATE_TEST_SUITE_P(K, ComposedAtScale, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& row) { return std::to_string(row.param) + "x"; });

}  // namespace
