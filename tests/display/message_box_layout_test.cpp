// The box's layout without a display: its text's tab stops and characters, its lines cut to a narrow
// desktop and left out below a short one, and its scale against the game picture's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/screen/message_box.h"
#include "platform/screen/message_box_internal.h"
#include "platform/screen/text.h"
#include "tests/support/row_name.h"

namespace {

struct Shown {
  const char* name;
  const char* text;
  const char* shown;
};

void PrintTo(const Shown& row, std::ostream* out) { *out << row.name; }

class LayoutText : public ::testing::TestWithParam<Shown> {};

TEST_P(LayoutText, StandsAtTheStopsInUtf8) { EXPECT_EQ(MessageBoxLayoutText(GetParam().text), GetParam().shown); }

const Shown texts[] = {
    {"TabAtTheLineStart", "\tx", "        x"},
    {"TabAfterThreeColumns", "'Q'\t- Quit", "'Q'     - Quit"},
    {"TabOnAStopGoesAWholeStop", "12345678\tx", "12345678        x"},
    {"TabsInARow", "a\t\tb", "a               b"},
    {"ColumnsCountAgainAfterALineFeed", "abcdef\n\tx", "abcdef\n        x"},
    {"ColumnsCountAgainAfterACarriageReturn", "abcdef\r\tx", "abcdef\r        x"},
    {"AUtf8CharacterIsOneColumn", "\xC3\xA9t\xC3\xA9\tx", "\xC3\xA9t\xC3\xA9     x"},
    {"ALatin1ByteIsItsCharacter", "caf\xE9\tx", "caf\xC3\xA9    x"},
    {"AnUnfinishedUtf8SequenceIsLatin1", "\xC3(", "\xC3\x83("},
};

INSTANTIATE_TEST_SUITE_P(Rows, LayoutText, ::testing::ValuesIn(texts), RowName<Shown>);

struct Desktop {
  const char* name;
  int width;
  int height;
  int lineHeight;  // 18 px at 1x
};

void PrintTo(const Desktop& row, std::ostream* out) { *out << row.name; }

class LayoutScale : public ::testing::TestWithParam<Desktop> {};

// 1 where the game's picture is not enlarged, else the picture's own scale: its height on the desktop
// over 768, or its width over 1024 where the width is the tighter.
TEST_P(LayoutScale, IsTheGamePicturesAndNeverBelowOne) {
  const Desktop& row = GetParam();
  const MessageBoxScale scale = MessageBoxScaleFor(row.width, row.height);
  EXPECT_EQ(MessageBoxScaled(MessageBoxCellHeight + MessageBoxLineGap, scale), row.lineHeight);
  EXPECT_LE(MessageBoxScaled(1024, scale), row.width < 1024 ? 1024 : row.width);
  EXPECT_LE(MessageBoxScaled(768, scale), row.height < 768 ? 768 : row.height);
}

const Desktop desktops[] = {
    {"At800x600", 800, 600, 18},         {"At1024x768", 1024, 768, 18},       {"At1280x1024", 1280, 1024, 23},
    {"At1920x1080", 1920, 1080, 25},     {"At2560x1440", 2560, 1440, 34},     {"At3840x2160", 3840, 2160, 51},
    {"At3840x1080Wide", 3840, 1080, 25}, {"At1080x1920Tall", 1080, 1920, 19},
};

INSTANTIATE_TEST_SUITE_P(Rows, LayoutScale, ::testing::ValuesIn(desktops), RowName<Desktop>);

class Layout : public ::testing::Test {
 protected:
  void SetUp() override {
    font = FontCreate(FontGameFace, MessageBoxCellHeight, 400);
    ASSERT_NE(font, nullptr) << "no font for the box";
  }
  void TearDown() override { FontDelete(font); }
  int Width(const std::string& line) const {
    const std::string glyphs = MessageBoxGlyphs(line);
    return FontMeasure(*font, glyphs.c_str(), static_cast<int>(glyphs.size()));
  }
  Font* font = nullptr;
};

// A line wider than the desktop is cut at the last character that fits, and nothing is lost; the box
// stays on the desktop.
TEST_F(Layout, CutsALongLineToANarrowDesktop) {
  const std::string longLine(200, 'x');
  const std::string text = "short\n" + longLine + "\n\xC3\xA9" + std::string(120, 'y');
  // Room for exactly 40 columns beside a 32-pixel sign: a cut one character late or early shows.
  const int iconSide = 32;
  const int narrow = MessageBoxPadding + iconSide + MessageBoxPadding + 40 * Width("x") + MessageBoxPadding;
  const MessageBoxLayout layout =
      MessageBoxLayoutFor(text.c_str(), *font, MessageBoxScale{1, 1}, iconSide, narrow, 768);
  ASSERT_GE(layout.lines.size(), 5u);
  EXPECT_EQ(layout.lines.front(), "short");
  EXPECT_EQ(layout.lines[1], std::string(40, 'x'));
  std::string joined;
  const int room = narrow - layout.textLeft - MessageBoxPadding;
  for (std::size_t i = 1; i < layout.lines.size(); ++i) {
    joined += layout.lines[i];
    EXPECT_LE(Width(layout.lines[i]), room) << "line " << i;
    // A piece that the next one carries on (the same letter) could not have held its first character.
    const bool carriedOn = i + 1 < layout.lines.size() && layout.lines[i + 1][0] == layout.lines[i].back();
    if (carriedOn) {
      EXPECT_GT(Width(layout.lines[i] + layout.lines[i + 1][0]), room) << "line " << i << " could hold one more";
    }
  }
  EXPECT_EQ(joined, longLine + "\xC3\xA9" + std::string(120, 'y')) << "a character lost or split";
  EXPECT_LE(layout.width, narrow);
}

// Lines below a short desktop's room are left out, so the box and its OK button stay on it.
TEST_F(Layout, LeavesOutTheLinesBelowAShortDesktop) {
  std::string text;
  for (int i = 0; i < 60; ++i) text += "line " + std::to_string(i) + "\n";
  const int shortHeight = 300;
  const MessageBoxLayout layout = MessageBoxLayoutFor(text.c_str(), *font, MessageBoxScale{1, 1}, 0, 1024, shortHeight);
  EXPECT_LE(layout.height, shortHeight);
  ASSERT_FALSE(layout.lines.empty());
  EXPECT_LT(layout.lines.size(), 61u);
  EXPECT_EQ(layout.lines.front(), "line 0");
  EXPECT_EQ(layout.lines.back(), "line " + std::to_string(layout.lines.size() - 1));
  EXPECT_GE(layout.button.top, layout.textTop + static_cast<int>(layout.lines.size()) * layout.lineHeight);
  EXPECT_LE(layout.button.bottom, layout.height);
}

}  // namespace
