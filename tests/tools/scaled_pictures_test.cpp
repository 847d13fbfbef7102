// The large set is the 1x drawing at k = GameFileLargeScale: each k x k block, averaged (an area filter),
// comes within a small tolerance of the 1x pixel it stands for, the key included where the board shows.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "game/game_files.h"
#include "game/screen_layout.h"
#include "res_files.h"
#include "tests/support/picture_likeness.h"

namespace {

// The k-times picture area-filtered down to 1x, against the 1x picture, over the top-left width x height.
Likeness Compare(const Image& one, const Image& large, int k, int width, int height) {
  const auto filtered = [&](int x, int y) {
    std::uint32_t rgb = 0;
    for (int c = 0; c < 3; ++c) {
      int sum = 0;
      for (int dy = 0; dy < k; ++dy)
        for (int dx = 0; dx < k; ++dx) sum += LikenessChannel(LikenessAsShown(large.At(k * x + dx, k * y + dy)), c);
      rgb |= static_cast<std::uint32_t>((sum + k * k / 2) / (k * k)) << (16 - 8 * c);
    }
    return rgb;
  };
  return LikenessOf(filtered, [&](int x, int y) { return one.At(x, y); }, width, height);
}

// Measured on this art at 2x and 3x: a mean of at most 0.43 for a gem or the mark and 0.98 for a full
// screen (text edges), with 0 and 0.89 % of pixels far off; the limits keep a margin.
constexpr LikenessLimits fullScreenLimits{1.5, 0.015};
constexpr LikenessLimits spriteLimits{1.0, 0.005};

TEST(ScaledPictures, AreaFilteredDownComeCloseToTheOneTimesPicture) {
  for (const LikenessPicture& c : LikenessPictures) {
    const LikenessLimits& limits = c.fullScreen ? fullScreenLimits : spriteLimits;
    const Image one = LoadPicture(c.file);
    ASSERT_FALSE(one.pixels.empty()) << c.name;
    {
      const int k = GameFileLargeScale;
      const Image large = LoadPicture(c.file, GameFileSet::Large);
      ASSERT_EQ(large.width, LayoutAt(one.width, k)) << c.name << " at " << k;
      ASSERT_EQ(large.height, LayoutAt(one.height, k)) << c.name << " at " << k;
      const Likeness likeness = Compare(one, large, k, c.shownWidth, c.shownHeight);
      std::printf("%s at %dx: mean difference %.2f, %.2f %% of pixels beyond %d\n", c.name, k, likeness.meanDifference,
                  100 * likeness.farShare, LikenessFarDifference);
      EXPECT_LE(likeness.meanDifference, limits.mean) << c.name << " at " << k;
      EXPECT_LE(likeness.farShare, limits.far) << c.name << " at " << k;
    }
  }
}

// The comparison tells a wrong picture: gem 0 large against gem 1 at 1x is far off.
TEST(ScaledPictures, AnotherKindIsFarOff) {
  const Likeness likeness = Compare(LoadPicture(GemFile(1)), LoadPicture(GemFile(0), GameFileSet::Large),
                                    GameFileLargeScale, GemShownSize, GemShownSize);
  EXPECT_GT(likeness.meanDifference, 8.0);
}

// Where the board shows through at 1x, it shows through at k: the key's blocks stand where the 1x key does,
// away from the anti-aliased rim.
TEST(ScaledPictures, KeyStandsWhereItDoesAtOneTimes) {
  for (int kind = 0; kind < GemKindCount; ++kind) {
    const Image one = LoadPicture(GemFile(kind));
    {
      const int k = GameFileLargeScale;
      const Image large = LoadPicture(GemFile(kind), GameFileSet::Large);
      int mismatches = 0;
      for (int y = 1; y + 1 < GemShownSize; ++y)
        for (int x = 1; x + 1 < GemShownSize; ++x) {
          // Only 1x pixels whose 3 x 3 neighbourhood is all key or all drawn: off the rim.
          int keyed = 0;
          for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) keyed += one.At(x + dx, y + dy) == 0xFFFFFFu;
          if (keyed != 0 && keyed != 9) continue;
          int blockKeyed = 0;
          for (int dy = 0; dy < k; ++dy)
            for (int dx = 0; dx < k; ++dx) blockKeyed += large.At(k * x + dx, k * y + dy) == 0xFFFFFFu;
          if ((keyed == 9) != (blockKeyed == k * k)) ++mismatches;
        }
      EXPECT_EQ(mismatches, 0) << "gem " << kind << " at " << k;
    }
  }
}

}  // namespace
