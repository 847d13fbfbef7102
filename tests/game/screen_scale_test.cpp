// The one rule from logical to window pixels: edges rounded halves up, and a window pixel shows the
// logical pixel whose edges stand around it, on the screen and past it (a click on a bar).
#include <gtest/gtest.h>

#include <string>

#include "game/screen_layout.h"
#include "geometry/screen_scale.h"

namespace {

// 1x, whole scales, the desktops' (800 x 600, 1280 x 1024, 1366 x 768, 1920 x 1080, 2560 x 1440,
// 3840 x 2160) and an odd one.
const ScreenScale scales[] = {{1, 1},   {2, 1},    {3, 1},     {4, 1},     {800, 1024}, {1280, 1024},
                              {768, 768}, {1080, 768}, {1440, 768}, {2160, 768}, {1001, 1024}};

std::string Name(ScreenScale s) { return std::to_string(s.number) + "/" + std::to_string(s.unit); }

TEST(ScreenScaleTest, EdgesAreTheScaledPositionRoundedHalvesUp) {
  struct Case {
    ScreenScale scale;
    int logical;
    std::int64_t edge;
  } cases[] = {
      {{1, 1}, 265, 265},       {{1080, 768}, 265, 373},  // 372.66
      {{1080, 768}, 1024, 1440}, {{800, 1024}, 3, 2},      // 2.34
      {{800, 1024}, 2, 2},      // 1.5625
      {{2, 3}, 3, 2},           {{1, 2}, 1, 1},            // 0.5 up
      {{1, 2}, -1, 0},          // -0.5 up
      {{1, 2}, -3, -1},         // -1.5 up
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScreenScaleEdge(c.scale, c.logical), c.edge) << c.logical << " at " << Name(c.scale);
  }
}

TEST(ScreenScaleTest, AWindowPixelShowsTheLogicalPixelWhoseEdgesStandAroundIt) {
  for (const ScreenScale s : scales) {
    // Walking the edges: window pixel w shows the last logical x with Edge(x) <= w, bars included.
    int x = -40;
    for (std::int64_t w = ScreenScaleEdge(s, -40); w < ScreenScaleEdge(s, ScreenWidth + 40); ++w) {
      while (ScreenScaleEdge(s, x + 1) <= w) ++x;
      ASSERT_EQ(ScreenScaleLogical(s, w), x) << "window pixel " << w << " at " << Name(s);
    }
  }
}

TEST(ScreenScaleTest, SizesAreTheDifferenceOfEdgesAndTileTheScreen) {
  for (const ScreenScale s : scales) {
    std::int64_t covered = 0;
    for (int x = 0; x < ScreenWidth; ++x) covered += ScreenScaleEdge(s, x + 1) - ScreenScaleEdge(s, x);
    EXPECT_EQ(covered, ScreenScaleSize(s, ScreenWidth)) << Name(s);
    // A cell is one of two sizes, a window pixel apart.
    int least = 1 << 30, most = 0;
    for (int column = 0; column < 10; ++column) {
      const int left = BoardOriginX + CellSize * column;
      const int side = static_cast<int>(ScreenScaleEdge(s, left + CellSize) - ScreenScaleEdge(s, left));
      least = std::min(least, side);
      most = std::max(most, side);
    }
    EXPECT_LE(most - least, 1) << Name(s);
  }
  EXPECT_TRUE(ScreenScaleSame(ScreenScale{1080, 768}, ScreenScale{45, 32}));
  EXPECT_FALSE(ScreenScaleSame(ScreenScale{1080, 768}, ScreenScale{1440, 768}));
  EXPECT_TRUE(ScreenScaleIsOne(ScreenScale{768, 768}));
}

}  // namespace
