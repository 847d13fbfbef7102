// The compose scale k chosen from a desktop's letterbox scale: today's picture up to 1.25, then the scale
// rounded up, at most 3.
#include "geometry/compose_scale.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

struct DesktopCase {
  const char* desktop;
  // The letterbox scale, worked out by hand: the narrower side's window pixels over its logical pixels.
  std::uint32_t scaleNumber;
  std::uint32_t scaleUnit;
  int k;
};

const DesktopCase desktopCases[] = {
    {"800x600", 800, 1024, 1},     // 0.78: a smaller picture, still composed at 1x
    {"1024x768", 1024, 1024, 1},   // 1: the picture itself
    {"1366x768", 768, 768, 1},     // 1: bars left and right only
    {"1280x1024", 1280, 1024, 1},  // exactly 1.25: still today's picture
    {"1920x1080", 1080, 768, 2},   // 1.41
    {"2560x1440", 1440, 768, 2},   // 1.875
    {"3840x2160", 2160, 768, 3},   // 2.81
    {"5120x2880", 2880, 768, 3},   // 3.75: no 4x set, 3 filtered up
    {"just above 1.25", 1281, 1024, 2}, {"exactly 2", 1536, 768, 2}, {"just above 2", 1537, 768, 3},
};

TEST(ComposeScale, ChosenFromTheLetterboxScale) {
  for (const DesktopCase& c : desktopCases) EXPECT_EQ(ComposeScaleFor(c.scaleNumber, c.scaleUnit), c.k) << c.desktop;
}

TEST(ComposeScale, AnEmptyUnitIsOneTimes) { EXPECT_EQ(ComposeScaleFor(1920, 0), 1); }

}  // namespace
