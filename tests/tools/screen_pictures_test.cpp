// The two full-screen pictures: the checkered board where the game draws it, and light, empty ground wherever
// the game writes its black numbers, with a label next to each.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "game/screen_layout.h"
#include "res_files.h"

namespace {

struct Box {
  const char* name;
  int left, top, right, bottom;  // right and bottom exclusive
};

// Black text 60 px tall (61 rows) right-aligned at the given edge; Liberation Mono is 32 px a character here.
Box TextBox(const char* name, int right, int top, int characters) {
  return {name, std::max(0, right - 32 * characters), top, right, top + HudTextHeight};
}

// The HUD numbers grow leftwards from their right end up to about eight digits.
const Box hudBoxes[] = {
    TextBox("level", HudRight, HudTops[0], 8),
    TextBox("score", HudRight, HudTops[1], 8),
    TextBox("cleared", HudRight, HudTops[2], 8),
    TextBox("time", HudRight, HudTops[3], 8),
};

// "2147483647 (Level 99)", the longest text of the results screen, 21 characters.
const Box resultBoxes[] = {
    TextBox("final score", ResultsRight, ResultsScoreTop, 21),
    TextBox("best so far", ResultsRight, ResultsBestTop, 21),
};

struct Spread {
  double darkest = 255, lightest = 0;
};

Spread Measure(const Image& image, const Box& box) {
  Spread s;
  for (int y = box.top; y < box.bottom; ++y)
    for (int x = box.left; x < box.right; ++x) {
      const double l = Luma(image.At(x, y));
      s.darkest = std::min(s.darkest, l), s.lightest = std::max(s.lightest, l);
    }
  return s;
}

// Black numbers read on light, plain ground: nothing dark (a label, a line) inside their box.
void ExpectLightAndPlain(const Image& image, const Box& box) {
  const Spread s = Measure(image, box);
  EXPECT_GT(s.darkest, 200) << box.name << ": ground too dark or something drawn where the number goes";
  EXPECT_LT(s.lightest - s.darkest, 50) << box.name << ": ground not plain";
}

// A label: dark ink in the band just above the number's box.
void ExpectLabelAbove(const Image& image, const Box& box) {
  const Box band = {box.name, 0, box.top - 42, box.right, box.top - 4};
  int ink = 0;
  for (int y = band.top; y < band.bottom; ++y)
    for (int x = band.left; x < band.right; ++x) ink += Luma(image.At(x, y)) < 150;
  EXPECT_GT(ink, 150) << box.name << ": no label above its number";
}

// Every number of the picture stands on light, plain ground with its label just above.
template <std::size_t N>
void ExpectNumbersOnLightGroundWithLabels(GameFile file, const Box (&boxes)[N]) {
  const Image image = LoadPicture(file);
  ASSERT_EQ(image.width, ScreenWidth) << GameFilePath(file);
  for (const auto& box : boxes) {
    ExpectLightAndPlain(image, box);
    ExpectLabelAbove(image, box);
  }
}

TEST(BackgroundPicture, NumbersStandOnLightGroundWithTheirLabels) {
  ExpectNumbersOnLightGroundWithLabels(GameFile::Background, hudBoxes);
}

TEST(BackgroundPicture, BoardCellsAreQuietlyCheckered) {
  const Image background = LoadPicture(GameFile::Background);
  ASSERT_EQ(background.width, ScreenWidth);
  for (int row = 0; row < 10; ++row)
    for (int column = 0; column < 10; ++column) {
      const int x0 = BoardOriginX + CellSize * column, y0 = BoardOriginY + CellSize * row;
      const std::uint32_t colour = background.At(x0, y0);
      int other = 0;
      for (int y = y0; y < y0 + CellSize; ++y)
        for (int x = x0; x < x0 + CellSize; ++x) other += background.At(x, y) != colour;
      // One flat colour a cell: the gems' edges are blended toward it.
      EXPECT_EQ(other, 0) << "cell " << column << ", " << row << " is not plain";
      if (column > 0) {
        const double step = std::fabs(Luma(colour) - Luma(background.At(x0 - 1, y0)));
        EXPECT_GT(step, 3) << "cells " << column - 1 << " and " << column << " of row " << row << " look alike";
        EXPECT_LT(step, 20) << "cells " << column - 1 << " and " << column << " of row " << row << " are loud";
      }
    }
}

TEST(ResultsPicture, NumbersStandOnLightGroundWithTheirLabels) {
  ExpectNumbersOnLightGroundWithLabels(GameFile::Results, resultBoxes);
}

TEST(ResultsPicture, SaysItClosesByItselfBelowTheNumbers) {
  const Image results = LoadPicture(GameFile::Results);
  ASSERT_EQ(results.width, ScreenWidth);
  int ink = 0;
  for (int y = 520; y < 660; ++y)
    for (int x = 40; x < 984; ++x) ink += Luma(results.At(x, y)) < 150 && Luma(results.At(x, y - 1)) > 200;
  EXPECT_GT(ink, 300) << "no line of text under the best result";
}

}  // namespace
