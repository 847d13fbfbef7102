// The heads-up display and the text under it.
#include "display/hud.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "display/display_device.h"
#include "display_fixtures.h"
#include "game/screen_layout.h"
#include "platform/screen/surface.h"
#include "platform/test_doors.h"
#include "platform/screen/surface_internal.h"
#include "platform/screen/text.h"
#include "platform/screen/text_internal.h"
#include "tests/support/peak_memory.h"
#include "tests/support/row_name.h"

namespace {

constexpr std::uint32_t Paper = 0xF0E0D0;

struct Ink {
  int left = 100000, top = 100000, right = -1, bottom = -1;  // inclusive; right < 0: no ink
};

// Where pixels differ from paper inside the band [top, top + height).
Ink InkIn(const Surface& frame, int top, int height) {
  Ink ink;
  for (int y = top; y < top + height; ++y) {
    for (int x = 0; x < frame.Width(); ++x) {
      if (frame.Pixel(x, y) == Paper) continue;
      ink.left = std::min(ink.left, x);
      ink.right = std::max(ink.right, x);
      ink.top = std::min(ink.top, y);
      ink.bottom = std::max(ink.bottom, y);
    }
  }
  return ink;
}

class HudTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(font.font, nullptr) << "no font at all was found";
    device.Create();
    reference.Create();
  }
  void TearDown() override {
    reference.Release();
    device.Release();
  }

  HudFont font;
  DisplayDevice device;
  DisplayDevice reference;
};

TEST_F(HudTest, TheFontIsTheMetricTwinOfTheFaceAtACellOf60) {
  const std::string name = FontName(*font.font);
  EXPECT_NE(name.find("Liberation Mono"), std::string::npos) << name;
  EXPECT_NE(name.find("Bold"), std::string::npos) << name;
  EXPECT_EQ(FontAscent(*font.font), 45);
  EXPECT_EQ(FontMeasure(*font.font, "5000", 4), 4 * 32);
}

TEST_F(HudTest, ShowsTheFourNumbersEachEndingAtTheirRightEnd) {
  struct Case {
    const char* name;
    std::uint32_t level;
    std::int32_t score;
    std::int32_t clearedCount;
    float timeBar;
    const char* lines[4];
  } cases[] = {
      {"start of a game", 1, 0, 0, 5000.0f, {"1", "0", "0", "5000"}},
      {"five-digit score", 3, 12345, 87, 9999.4f, {"3", "12345", "87", "9999"}},
      {"time bar below zero", 2, 410, 30, -0.7f, {"2", "410", "30", "-1"}},
      {"time bar rounds to nearest", 4, 7, 1, 122.6f, {"4", "7", "1", "123"}},
      {"negative score", 1, -25, 0, 123.4f, {"1", "-25", "0", "123"}},
  };
  const int advance = FontMeasure(*font.font, "0", 1);
  for (const Case& c : cases) {
    SurfaceFill(*device.backBuffer, Paper);
    WriteHud(device, font, HudTextOf(HudValues{c.level, c.score, c.clearedCount, c.timeBar}));
    // The same texts written one by one where they belong give the same picture.
    SurfaceFill(*reference.backBuffer, Paper);
    for (int line = 0; line < 4; ++line) {
      TextWriteRight(*reference.backBuffer, *font.font, HudRight, HudTops[line], c.lines[line],
                     static_cast<int>(std::strlen(c.lines[line])));
    }
    int differing = 0;
    for (int y = 0; y < ScreenHeight; ++y) {
      for (int x = 0; x < ScreenWidth; ++x)
        differing += device.backBuffer->Pixel(x, y) != reference.backBuffer->Pixel(x, y);
    }
    EXPECT_EQ(differing, 0) << c.name;
    for (int line = 0; line < 4; ++line) {
      const int characters = static_cast<int>(std::strlen(c.lines[line]));
      const Ink ink = InkIn(*device.backBuffer, HudTops[line] - 10, 80);
      const std::string where = std::string(c.name) + ", \"" + c.lines[line] + "\"";
      ASSERT_GE(ink.right, 0) << where << ": no ink";
      EXPECT_LT(ink.right, HudRight) << where << ": ink passes the right end";
      EXPECT_GE(ink.right, HudRight - advance / 2) << where << ": does not end at its right end";
      EXPECT_GE(ink.left, HudRight - characters * advance) << where;
      EXPECT_LT(ink.left, HudRight - (characters - 1) * advance) << where << ": shorter than its characters";
      EXPECT_GE(ink.top, HudTops[line]) << where << ": above the top of the cell";
      EXPECT_LT(ink.bottom, HudTops[line] + HudCellHeight) << where << ": below the cell";
    }
  }
}

// The lines are written as "%d" and "%.0f" write them: halves, signs, the largest values, no number.
TEST(HudTextTest, EachLineIsWhatPrintfWrites) {
  const float bars[] = {0.5f,     1.5f,     2.5f,      -0.5f,     -0.7f,     4999.5f,  5000.5f,
                        9999.49f, 122.6f,   -1.5f,     1e30f,     -3.4e38f,  0.0f,     -0.0f,
                        1e-30f,   INFINITY, -INFINITY, NAN,       -NAN,      16777217.0f};
  const std::int32_t counts[] = {0, 1, -1, 9, 10, -10, 2147483647, -2147483647 - 1};
  const auto printedBar = [](double value) {
    char line[256];
    std::snprintf(line, sizeof line, "%.0f", value);
    return std::string(line);
  };
  const auto printedCount = [](int value) {
    char line[256];
    std::snprintf(line, sizeof line, "%d", value);
    return std::string(line);
  };
  for (const float bar : bars) {
    const HudText text = HudTextOf(HudValues{1, 0, 0, bar});
    EXPECT_EQ(std::string(text.line[3], static_cast<std::size_t>(text.length[3])),
              printedBar(static_cast<double>(bar)))
        << "time bar " << bar;
  }
  for (const std::int32_t count : counts) {
    const HudText text = HudTextOf(HudValues{static_cast<std::uint32_t>(count), count, count, 0.0f});
    for (int line = 0; line < 3; ++line)
      EXPECT_EQ(std::string(text.line[line], static_cast<std::size_t>(text.length[line])), printedCount(count))
          << "line " << line << ", " << count;
  }
  for (std::uint32_t step = 0; step < 200000; ++step) {  // the time bar's values in play, a hundredth apart
    const float bar = static_cast<float>(step) * 0.05f - 5.0f;
    const HudText text = HudTextOf(HudValues{1, 0, 0, bar});
    ASSERT_EQ(std::string(text.line[3], static_cast<std::size_t>(text.length[3])),
              printedBar(static_cast<double>(bar)))
        << "time bar " << bar;
  }
}

TEST_F(HudTest, WithoutAFontNothingIsWrittenAndNothingBreaks) {
  HudFont none;
  FontDelete(none.font);
  none.font = nullptr;
  SurfaceFill(*device.backBuffer, Paper);
  WriteHud(device, none, HudTextOf(HudValues{1, 0, 0, 5000.0f}));
  EXPECT_EQ(CountOtherThan(*device.backBuffer, Paper), 0);
}

TEST(TextTest, BlackOverTheBackgroundAndNothingOutsideTheText) {
  Font* font = FontCreate("Courier New", 60, 900);
  ASSERT_NE(font, nullptr);
  Surface surface(400, 200, 0);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 400; ++x) surface.Row(y)[x] = static_cast<std::uint32_t>((x * 7) << 16 | (y * 3) << 8 | 0x80);
  }
  Surface before(400, 200, 0);
  SurfaceCopyFrom(before, surface, 0, 0);
  TextWriteRight(surface, *font, 300, 50, "W8j_", 4);
  const int left = 300 - FontMeasure(*font, "W8j_", 4);
  int black = 0;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 400; ++x) {
      const std::uint32_t was = before.Pixel(x, y);
      const std::uint32_t now = surface.Pixel(x, y);
      if (x < left - 2 || x >= 300 + 2 || y < 50 || y >= 50 + 61) {
        ASSERT_EQ(now, was) << "outside the text at " << x << "," << y;
        continue;
      }
      for (int shift = 0; shift <= 16; shift += 8) ASSERT_LE((now >> shift) & 0xFF, (was >> shift) & 0xFF);
      black += now == 0 ? 1 : 0;
    }
  }
  EXPECT_GT(black, 500) << "heavy strokes are solid black";
  FontDelete(font);
}

// The font at the largest compose scale is made one glyph picture at a time, the library's cache of
// rendered glyphs emptied after each: at its peak the process held less than 1.25 times what it keeps
// (the glyphs' ink, 1 byte a pixel). Its 32-bit glyph pictures held all at once were 14 MB more, six times
// what it kept; the cache held to the end was 1.6 times.
TEST(TextTest, AFontAtTheLargestScaleIsMadeWithOneGlyphPictureAtATime) {
  FontDelete(FontCreate("Courier New", HudCellHeight, 900));  // fontconfig's set-up is not the font's
  ASSERT_TRUE(PeakReset());
  const long before = StatusKilobytes("VmHWM:");
  Font* font = FontCreate("Courier New", LayoutAt(HudCellHeight, ComposeScaleMax), 900);
  ASSERT_NE(font, nullptr);
  const long peak = StatusKilobytes("VmHWM:") - before;
  malloc_trim(0);  // what was freed is not kept
  const long kept = StatusKilobytes("VmRSS:") - before;
  EXPECT_LT(peak * 4, kept * 5) << "the peak grew by " << peak << " KB, " << kept << " KB of it kept";
  FontDelete(font);
}

TEST(TextTest, AFaceThatCannotBeFoundFallsBackToAMonospace) {
  Font* font = FontCreate("No Such Face Anywhere", 60, 400);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(FontMeasure(*font, "i", 1), FontMeasure(*font, "W", 1)) << FontName(*font) << " is not monospace";
  EXPECT_GT(FontMeasure(*font, "i", 1), 0);
  FontDelete(font);
}

// A number that changed is written again inside the part of its box where the two texts differ, over
// that part restored: the result is the new number written whole, at every compose scale, and the box is
// no larger than the ink of the characters that differ.
struct ChangeCase {
  const char* name;
  const char* from;
  const char* to;
  int changedFromRight;  // characters from the right end whose ink the box must cover; 0: the whole box
};

const ChangeCase changeCases[] = {
    {"LastDigit", "5991", "5990", 1},        {"MiddleDigits", "5991", "5881", 3}, {"FirstDigit", "5991", "4991", 4},
    {"OneOneNeighbours", "1111", "1171", 2}, {"Longer", "999", "1000", 0},        {"Shorter", "1000", "999", 0},
    {"NegativeSign", "-1", "-7", 1},
};

void FillRect(Surface& surface, const SurfaceRect& r, std::uint32_t color) {
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) surface.Row(y)[x] = color;
}

class HudChange : public HudTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(HudChange, WrittenInsideItsBoxEqualsTheNewNumberWrittenWhole) {
  const ChangeCase& row = GetParam();
  const int line = 3;
  const int fromLength = static_cast<int>(std::strlen(row.from)), toLength = static_cast<int>(std::strlen(row.to));
  // 1x, whole scales, and the scales of 800 x 600, 1366 x 768, 1920 x 1080 and 3840 x 2160.
  const ScreenScale scales[] = {{1, 1}, {2, 1}, {3, 1}, {800, 1024}, {768, 768}, {1080, 768}, {2160, 768}};
  for (const ScreenScale s : scales) {
    const std::string where = std::string(row.name) + " at " + std::to_string(s.number) + "/" + std::to_string(s.unit);
    // A window pixel or so of a logical pixel's worth of rounding: the ink's bounds are met within it.
    const int k = static_cast<int>((s.number + s.unit - 1) / s.unit);
    const auto LayoutAt = [s](int logical, int) { return static_cast<int>(ScreenScaleEdge(s, logical)); };
    HudFont scaled;
    scaled.SetScale(s);
    ASSERT_NE(scaled.font, nullptr);
    device.Create(s);
    reference.Create(s);
    const auto write = [&](DisplayDevice& on, const char* text, const SurfaceRect* box) {
      const std::int32_t lines[HudLineCount] = {0, 0, 0, 1};
      HudText hud{};
      std::strcpy(hud.line[line], text);
      hud.length[line] = static_cast<int>(std::strlen(text));
      SurfaceRect boxes[HudLineCount] = {};
      if (box != nullptr) boxes[line] = *box;
      WriteHud(on, scaled, hud, lines, box != nullptr ? boxes : nullptr);
    };
    Surface& partly = *device.backBuffer;
    Surface& whole = *reference.backBuffer;
    SurfaceFill(whole, Paper);
    write(reference, row.from, nullptr);
    const Ink fromInk = InkIn(whole, LayoutAt(HudTops[line] - 10, k), LayoutAt(80, k));
    SurfaceFill(partly, Paper);
    write(device, row.from, nullptr);
    SurfaceFill(whole, Paper);
    write(reference, row.to, nullptr);
    const Ink toInk = InkIn(whole, LayoutAt(HudTops[line] - 10, k), LayoutAt(80, k));
    const SurfaceRect box = HudChangeBox(line, *scaled.font, row.from, fromLength, row.to, toLength, s);
    const SurfaceRect wholeBox = HudBox(line,
                                        std::max(FontMeasure(*scaled.font, row.from, fromLength),
                                                 FontMeasure(*scaled.font, row.to, toLength)),
                                        s);
    // Where the old and the new number differ lies inside the box.
    for (int y = 0; y < whole.Height(); ++y)
      for (int x = 0; x < whole.Width(); ++x) {
        if (partly.Pixel(x, y) == whole.Pixel(x, y)) continue;
        ASSERT_TRUE(x >= LayoutAt(box.left, k) && x < LayoutAt(box.right, k) && y >= LayoutAt(box.top, k) &&
                    y < LayoutAt(box.bottom, k))
            << where << ": differs outside the box at " << x << "," << y;
      }
    FillRect(partly, SurfaceRect{LayoutAt(box.left, k), LayoutAt(box.top, k), LayoutAt(box.right, k),
                                 LayoutAt(box.bottom, k)},
             Paper);
    write(device, row.to, &box);
    for (int y = 0; y < whole.Height(); ++y)
      for (int x = 0; x < whole.Width(); ++x)
        ASSERT_EQ(partly.Pixel(x, y), whole.Pixel(x, y)) << where << " at " << x << "," << y;
    EXPECT_GE(box.left, wholeBox.left) << where;
    EXPECT_GE(box.top, wholeBox.top) << where;
    EXPECT_LE(box.right, wholeBox.right) << where;
    EXPECT_LE(box.bottom, wholeBox.bottom) << where;
    if (row.changedFromRight == 0) {
      EXPECT_EQ(box.left, wholeBox.left) << where;
      EXPECT_EQ(box.right, wholeBox.right) << where;
    } else {
      // Inside the ink of the two numbers (rounded out to logical pixels) and no wider than the cells of
      // the characters that differ: neither a whole box nor whole cells with margins.
      const int cell = FontMeasure(*font.font, "0", 1);
      EXPECT_GE(box.left, HudRight - cell * row.changedFromRight - 2) << where;
      EXPECT_GE(LayoutAt(box.left, k), std::min(fromInk.left, toInk.left) - (k - 1)) << where;
      EXPECT_GE(LayoutAt(box.top, k), std::min(fromInk.top, toInk.top) - (k - 1)) << where;
      EXPECT_LE(LayoutAt(box.right, k), std::max(fromInk.right, toInk.right) + 1 + (k - 1)) << where;
      EXPECT_LE(LayoutAt(box.bottom, k), std::max(fromInk.bottom, toInk.bottom) + 1 + (k - 1)) << where;
      EXPECT_LT(box.right - box.left, wholeBox.right - wholeBox.left) << where << ": no narrower than the whole box";
      EXPECT_LT(box.bottom - box.top, HudCellHeight) << where << ": no lower than a character's cell";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, HudChange, ::testing::ValuesIn(changeCases), RowName<HudChange::ParamType>);

}  // namespace
