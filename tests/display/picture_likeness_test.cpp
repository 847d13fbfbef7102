// A picture made at a window's size from the build's large set comes close to the same picture drawn at that
// size by the generator, at a table of desktops; another gem kind does not.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "display/picture_file.h"
#include "game/game_files.h"
#include "game/screen_layout.h"
#include "platform/screen/surface.h"
#include "tests/support/picture_likeness.h"

namespace {

// The loader reads the data folder's paths from the working folder: the build's own, for each test.
class BuildPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    previous = std::filesystem::current_path();
    std::filesystem::current_path(TESSALY_BUILD_DATA_FOLDER);
  }
  void TearDown() override { std::filesystem::current_path(previous); }
  std::filesystem::path previous;
};

Likeness Compare(const Surface& made, const Picture& drawn, int width, int height) {
  return LikenessOf([&](int x, int y) { return made.Pixel(x, y); }, [&](int x, int y) { return drawn.At(x, y); }, width,
                    height);
}

struct Desktop {
  const char* name;
  int width;
  int height;
};

// The letterbox scale s of each, window pixels per logical pixel: 0.78125, 1.25, 1.40625, 1.875, 2.8125.
const Desktop desktops[] = {
    {"800x600", 800, 600},     {"1280x1024", 1280, 1024}, {"1920x1080", 1920, 1080},
    {"2560x1440", 2560, 1440}, {"3840x2160", 3840, 2160},
};

double ScaleOf(const Desktop& desktop) {
  return std::fmin(static_cast<double>(desktop.width) / ScreenWidth, static_cast<double>(desktop.height) / ScreenHeight);
}

int At(int logical, double s) { return static_cast<int>(std::lround(logical * s)); }

// This art measured at most a mean of 1.00 and 0.84 % far off for a full screen (text edges), 1.32 and
// 0.62 % for a gem or the mark (the 800 x 600 gems, from the 3x set, at 0.26); the limits keep a margin.
constexpr LikenessLimits fullScreenLimits{1.5, 0.015};
constexpr LikenessLimits spriteLimits{2.0, 0.01};

Surface* Made(GameFile file, int width, int height) {
  Bitmap* bitmap = PictureLoadSized(file, width, height);
  if (bitmap == nullptr) return nullptr;
  Surface* surface = BitmapConvert(*bitmap);
  BitmapFree(bitmap);
  return surface;
}

TEST_F(BuildPictures, MadeAtEachDesktopsScaleComeCloseToTheDrawingAtThatSize) {
  for (const Desktop& desktop : desktops) {
    const double s = ScaleOf(desktop);
    for (const LikenessPicture& c : LikenessPictures) {
      const LikenessLimits& limits = c.fullScreen ? fullScreenLimits : spriteLimits;
      const GameFileRow& row = GameFileOf(c.file);
      const int width = At(row.width, s), height = At(row.height, s);
      Surface* made = Made(c.file, width, height);
      ASSERT_NE(made, nullptr) << c.name << " at " << desktop.name;
      ASSERT_EQ(made->Width(), width);
      ASSERT_EQ(made->Height(), height);
      const Likeness likeness =
          Compare(*made, LikenessDrawn(c.file, width, height), At(c.shownWidth, s), At(c.shownHeight, s));
      delete made;
      std::printf("%s at %s (s = %.5f): mean difference %.2f, %.2f %% of pixels beyond %d\n", c.name, desktop.name, s,
                  likeness.meanDifference, 100 * likeness.farShare, LikenessFarDifference);
      EXPECT_LE(likeness.meanDifference, limits.mean) << c.name << " at " << desktop.name;
      EXPECT_LE(likeness.farShare, limits.far) << c.name << " at " << desktop.name;
    }
  }
}

// The comparison tells a wrong picture: gem 1 made at each size against gem 0 drawn there is far off.
TEST_F(BuildPictures, AnotherKindIsFarOffAtEachDesktopsScale) {
  for (const Desktop& desktop : desktops) {
    const double s = ScaleOf(desktop);
    const int side = At(GemPictureSize, s);
    Surface* made = Made(GemFile(1), side, side);
    ASSERT_NE(made, nullptr) << desktop.name;
    const Likeness likeness = Compare(*made, LikenessDrawn(GemFile(0), side, side), At(GemShownSize, s), At(GemShownSize, s));
    delete made;
    EXPECT_GT(likeness.meanDifference, 8.0) << desktop.name;
    EXPECT_GT(likeness.farShare, 0.1) << desktop.name;
  }
}

}  // namespace
