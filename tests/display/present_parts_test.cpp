// The pieces of a present, in memory: the letterbox geometry and its click mapping, and the frame check.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "display/display_device.h"
#include "tests/support/frame_check.h"
#include "platform/screen/letterbox_internal.h"
#include "platform/screen/surface.h"
#include "platform/test_doors.h"

namespace {

// Right and bottom are one past the last pixel, so 0,0,1024,768 is a full 1024 x 768 picture; the
// tables below write their rectangles in this form.
std::string Text(const WindowRect& r) {
  char text[64];
  std::snprintf(text, sizeof text, "%d,%d,%d,%d", r.left, r.top, r.right, r.bottom);
  return text;
}

// The logical pixel window column (row) w of the picture shows, found from the edges alone: the one
// whose edges stand around it.
int Shown(const Letterbox& box, int w, int offset, int logicalSize) {
  // The walk goes on while the next logical pixel's first edge is at or before the window pixel.
  // At scale 1.25, column 2 gives 1: edge 1 lies at 1, and edge 2 at 2.5, rounded up to 3. The
  // result stops at 0 and logicalSize - 1, so a w on a bar would give an end pixel, not a position
  // beyond the picture; the tests pass only w inside it.
  int x = 0;
  while (x + 1 < logicalSize && ScreenScaleEdge(box.scale, x + 1) <= w - offset) ++x;
  return x;
}
int ShownX(const Letterbox& box, int w) { return Shown(box, w, box.picture.left, ScreenWidth); }
int ShownY(const Letterbox& box, int w) { return Shown(box, w, box.picture.top, ScreenHeight); }

std::string Point(int x, int y) {
  char text[32];
  std::snprintf(text, sizeof text, "%d,%d", x, y);
  return text;
}

TEST(LetterboxTest, PictureAndSourcesOnEachDesktop) {
  // The smaller of width / 1024 and height / 768 is the scale. For 1280 x 1024 that is 1.25, so
  // the picture is 960 rows high and the 64 spare rows split into 32 and 32; for 1024 x 771 the 3
  // spare rows split into 1 above and 2 below. The window positions count from the window's
  // corner, so the bar is added to them.
  struct Case {
    const char* name;
    int width, height;
    const char* picture;
    int windowX, logicalX, windowY, logicalY;  // one column and one row of the picture
  } cases[] = {
      {"own size", 1024, 768, "0,0,1024,768", 1023, 1023, 0, 0},
      {"taller: bars above and below", 1280, 1024, "0,32,1280,992", 2, 1, 32 + 7, 5},
      {"wider: bars left and right", 1920, 1080, "240,0,1680,1080", 240 + 4, 3, 1079, 767},
      {"smaller: scaled down", 800, 600, "0,0,800,600", 799, 1023, 1, 1},
      {"odd bar split rounds the top down", 1024, 771, "0,1,1024,769", 0, 0, 1, 0},
  };
  for (const Case& c : cases) {
    Letterbox box{};
    ASSERT_TRUE(LetterboxFor(c.width, c.height, box)) << c.name;
    EXPECT_EQ(Text(box.picture), c.picture) << c.name;
    EXPECT_EQ(ShownX(box, c.windowX), c.logicalX) << c.name;
    EXPECT_EQ(ShownY(box, c.windowY), c.logicalY) << c.name;
  }
  Letterbox box{};
  EXPECT_FALSE(LetterboxFor(0, 768, box)) << "an empty window";
  EXPECT_FALSE(LetterboxFor(1, 1, box)) << "a window too small for a picture";
}

// Any window shows its picture: wider than three 3840-wide screens, or 16384 square, the picture drawn is
// bounded (at most 4 window pixels a logical pixel) and stands in the middle.
TEST(LetterboxTest, EveryWindowSizeHasAPictureOfBoundedSize) {
  // 9000 x 1000 has scale 1000 / 768, a picture 1333 wide and 7667 spare columns, 3833 of them on
  // the left. At 16384 square the bound of 4 gives 4096 x 3072, with bars on all four sides.
  struct Case {
    const char* name;
    int width, height;
    const char* picture;
  } cases[] = {
      {"9000 x 1000, wider than 8192", 9000, 1000, "3833,0,5166,1000"},
      {"11520 x 2160, three screens", 11520, 2160, "4320,0,7200,2160"},
      {"16384 x 16384: bounded at 4", 16384, 16384, "6144,6656,10240,9728"},
      {"128 x 96, the smallest", 128, 96, "0,0,128,96"},
  };
  for (const Case& c : cases) {
    Letterbox box{};
    ASSERT_TRUE(LetterboxFor(c.width, c.height, box)) << c.name;
    EXPECT_EQ(Text(box.picture), c.picture) << c.name;
    // The scale is a fraction, number over unit; multiplying out keeps the comparison exact, with
    // no division.
    EXPECT_LE(box.scale.number, 4u * box.scale.unit) << c.name;
  }
}

TEST(LetterboxTest, ClicksMapByThePicturesRuleOnBarsToo) {
  struct Case {
    const char* name;
    // A click counts from its pixel's centre, rounded down, also below zero: row 10 of 1280 x 1024
    // is 22 above the picture, and -21.5 / 1.25 = -17.2 gives -18. Bars are not clamped, so
    // results may be negative or beyond 1023.
    int width, height, x, y, logicalX, logicalY;
  } cases[] = {
      {"own size", 1024, 768, 300, 40, 300, 40},
      {"taller, inside", 1280, 1024, 400, 82, 320, 40},
      {"taller: window column 331 shows cell 0's first column", 1280, 1024, 331, 500, 265, 374},
      {"taller, on the bar above", 1280, 1024, 1279, 10, 1023, -18},
      {"wider, on the left bar", 1920, 1080, 100, 10, -100, 7},
      {"wider, last pixel", 1920, 1080, 1679, 1079, 1023, 767},
      {"wider, past the picture on the right bar", 1920, 1080, 1700, 0, 1038, 0},
      {"smaller: 800 x 600 skips logical pixels", 800, 600, 207, 7, 265, 9},
  };
  for (const Case& c : cases) {
    Letterbox box{};
    ASSERT_TRUE(LetterboxFor(c.width, c.height, box));
    // LetterboxToLogical changes its arguments in place, so it gets copies.
    std::int32_t x = c.x, y = c.y;
    LetterboxToLogical(box, x, y);
    EXPECT_EQ(Point(x, y), Point(c.logicalX, c.logicalY)) << c.name;
  }
}

// On every desktop, larger and smaller, a click on a window pixel of the picture acts on the logical
// pixel that window pixel shows.
TEST(LetterboxTest, EveryPixelOfThePictureClicksWhatItShows) {
  const int sizes[][2] = {{1024, 768}, {1280, 1024}, {1920, 1080}, {3840, 2160}, {1366, 768},
                          {800, 600},  {640, 480},   {1023, 767},  {2560, 1440}, {1600, 1200}};
  for (const auto& size : sizes) {
    Letterbox box{};
    ASSERT_TRUE(LetterboxFor(size[0], size[1], box));
    // Columns and rows are independent, so each is worked out once; walking the edges again for
    // each pixel of a 2880 x 2160 picture would be very slow. Both lists start at the picture's
    // corner, hence the subtraction when they are read.
    std::vector<int> columns, rows;
    for (int x = box.picture.left; x < box.picture.right; ++x) columns.push_back(ShownX(box, x));
    for (int y = box.picture.top; y < box.picture.bottom; ++y) rows.push_back(ShownY(box, y));
    int wrong = 0;
    std::string first;
    for (int y = box.picture.top; y < box.picture.bottom; ++y) {
      for (int x = box.picture.left; x < box.picture.right; ++x) {
        std::int32_t cx = x, cy = y;
        LetterboxToLogical(box, cx, cy);
        if (cx == columns[x - box.picture.left] && cy == rows[y - box.picture.top]) continue;
        // Only the first miss is kept as text, so a broken mapping gives one failure with its
        // count, not millions.
        if (wrong++ == 0) first = Point(x, y) + " clicks " + Point(cx, cy);
      }
    }
    EXPECT_EQ(wrong, 0) << size[0] << "x" << size[1] << ": " << first;
  }
}

TEST(FrameCheckTest, CountsComparedAndDifferingFrames) {
  Surface shown(ScreenWidth, ScreenHeight, 0);
  SurfaceFill(shown, 0x123456);
  FrameCheckSetEnabled(true);
  ASSERT_TRUE(FrameCheckEnabled());
  SurfaceFill(*FrameCheckSurface(shown), 0x123456);
  FrameCheckCompareBackBuffer(shown);
  EXPECT_EQ(FrameCheckCompared(), 1);
  EXPECT_EQ(FrameCheckDiffering(), 0);
  // One step of blue in the bottom right pixel is the smallest change at the farthest place, so a
  // comparison that stops early or tolerates small differences fails here.
  FrameCheckSurface(shown)->Row(767)[1023] = 0x123457;
  FrameCheckCompareBackBuffer(shown);
  EXPECT_EQ(FrameCheckCompared(), 2);
  EXPECT_EQ(FrameCheckDiffering(), 1) << "the last pixel differs";
  FrameCheckCompareScreen();
  EXPECT_EQ(FrameCheckScreensCompared(), 0) << "no window to read back";
  FrameCheckSetEnabled(false);
  EXPECT_FALSE(FrameCheckEnabled());
  // The count stood at 2 before the check was turned off, so the 0 below also shows that old
  // counts do not remain.
  FrameCheckCompareBackBuffer(shown);
  EXPECT_EQ(FrameCheckCompared(), 0) << "off: nothing compared";
}

}  // namespace
