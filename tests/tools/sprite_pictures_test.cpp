// The gems and the mark: white (the key) exactly where the board shows through, shapes inside the part the
// game shows, edges blended toward the board rather than white, and eight kinds told apart by shape and colour.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "game/board.h"
#include "game/game_files.h"
#include "game/screen_layout.h"
#include "res_files.h"

namespace {

constexpr std::uint32_t White = 0xFFFFFF;
constexpr int Shown = GemShownSize;

struct GemCase {
  GameFile file;
  const char* shape;  // the row's own words, for the messages
};

const auto gemCases = [] {
  std::array<GemCase, GemKindCount> cases{};
  for (int kind = 0; kind < GemKindCount; ++kind) cases[kind] = {GemFile(kind), GameFileOf(GemFile(kind)).what};
  return cases;
}();

// 1 for every white pixel that can be reached from the picture's border through white pixels.
std::vector<int> OutsideWhite(const Image& image) {
  std::vector<int> outside(image.pixels.size(), 0);
  std::vector<int> stack;
  auto push = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
    const int i = y * image.width + x;
    if (outside[i] || image.pixels[i] != White) return;
    outside[i] = 1;
    stack.push_back(i);
  };
  for (int x = 0; x < image.width; ++x) push(x, 0), push(x, image.height - 1);
  for (int y = 0; y < image.height; ++y) push(0, y), push(image.width - 1, y);
  while (!stack.empty()) {
    const int i = stack.back();
    stack.pop_back();
    const int x = i % image.width, y = i / image.width;
    push(x + 1, y), push(x - 1, y), push(x, y + 1), push(x, y - 1);
  }
  return outside;
}

// The number of 4-connected blobs of non-white pixels.
int DrawnBlobs(const Image& image) {
  std::vector<int> seen(image.pixels.size(), 0);
  int blobs = 0;
  for (int start = 0; start < static_cast<int>(image.pixels.size()); ++start) {
    if (seen[start] || image.pixels[start] == White) continue;
    ++blobs;
    std::vector<int> stack = {start};
    seen[start] = 1;
    while (!stack.empty()) {
      const int i = stack.back();
      stack.pop_back();
      const int x = i % image.width, y = i / image.width;
      const int next[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
      for (const auto& n : next) {
        if (n[0] < 0 || n[1] < 0 || n[0] >= image.width || n[1] >= image.height) continue;
        const int j = n[1] * image.width + n[0];
        if (seen[j] || image.pixels[j] == White) continue;
        seen[j] = 1;
        stack.push_back(j);
      }
    }
  }
  return blobs;
}

// Non-white pixels with a white 4-neighbour: the anti-aliased rim that meets the board.
std::vector<std::uint32_t> RimPixels(const Image& image) {
  std::vector<std::uint32_t> rim;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      if (image.At(x, y) == White) continue;
      const int next[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
      for (const auto& n : next)
        if (n[0] >= 0 && n[1] >= 0 && n[0] < image.width && n[1] < image.height && image.At(n[0], n[1]) == White) {
          rim.push_back(image.At(x, y));
          break;
        }
    }
  return rim;
}

struct Rgb {
  double r, g, b;
};

Rgb MeanDrawn(const Image& image) {
  Rgb sum = {0, 0, 0};
  int n = 0;
  for (const auto p : image.pixels)
    if (p != White) sum.r += (p >> 16) & 255, sum.g += (p >> 8) & 255, sum.b += p & 255, ++n;
  return {sum.r / n, sum.g / n, sum.b / n};
}

// The board cell colours, read from the background picture itself: cells (0, 0) and (1, 0).
std::uint32_t CellColour(int column) {
  return LoadPicture(GameFile::Background)
      .At(BoardOriginX + CellSize * column + CellSize / 2, BoardOriginY + CellSize / 2);
}

TEST(GemPictures, WhiteOnlyOutsideTheShape) {
  for (const auto& c : gemCases) {
    const Image gem = LoadPicture(c.file);
    ASSERT_EQ(gem.width, GemPictureSize) << c.shape;
    const std::vector<int> outside = OutsideWhite(gem);
    int holes = 0;
    for (std::size_t i = 0; i < gem.pixels.size(); ++i) holes += gem.pixels[i] == White && !outside[i];
    EXPECT_EQ(holes, 0) << c.shape << ": white pixels inside the gem would let the board show through";
    EXPECT_EQ(DrawnBlobs(gem), 1) << c.shape << ": one piece";
  }
}

TEST(GemPictures, ShapeStaysInsideTheShownSquareWithAMargin) {
  for (const auto& c : gemCases) {
    const Image gem = LoadPicture(c.file);
    int drawn = 0, outsideMargin = 0;
    for (int y = 0; y < gem.height; ++y)
      for (int x = 0; x < gem.width; ++x) {
        if (gem.At(x, y) == White) continue;
        ++drawn;
        // 2 px clear all round, so neighbouring gems never touch on the board.
        outsideMargin += x < 2 || y < 2 || x >= Shown - 2 || y >= Shown - 2;
      }
    EXPECT_EQ(outsideMargin, 0) << c.shape;
    EXPECT_GT(drawn, Shown * Shown * 30 / 100) << c.shape << ": too small to read";
    EXPECT_LT(drawn, Shown * Shown * 88 / 100) << c.shape << ": fills the cell";
  }
}

TEST(GemPictures, RimBlendsTowardTheBoardNotWhite) {
  const double cellLuma = (Luma(CellColour(0)) + Luma(CellColour(1))) / 2;
  for (const auto& c : gemCases) {
    const std::vector<std::uint32_t> rim = RimPixels(LoadPicture(c.file));
    ASSERT_FALSE(rim.empty()) << c.shape;
    double brightest = 0, sum = 0;
    for (const auto p : rim) brightest = std::max(brightest, Luma(p)), sum += Luma(p);
    // A rim mixed toward white would show as a light fringe around every gem on the dark board.
    EXPECT_LT(brightest, cellLuma + 90) << c.shape << ": light fringe";
    EXPECT_LT(sum / rim.size(), cellLuma + 45) << c.shape << ": rim lighter than the board";
  }
}

TEST(GemPictures, ShadedWithAHighlightBelowTheKey) {
  for (const auto& c : gemCases) {
    const Image gem = LoadPicture(c.file);
    double lightest = 0, darkest = 255;
    for (const auto p : gem.pixels) {
      if (p == White) continue;
      EXPECT_LE((p >> 16) & 255, 254u) << c.shape;
      EXPECT_LE((p >> 8) & 255, 254u) << c.shape;
      EXPECT_LE(p & 255, 254u) << c.shape;
      lightest = std::max(lightest, Luma(p)), darkest = std::min(darkest, Luma(p));
    }
    EXPECT_GT(lightest, 215) << c.shape << ": no highlight";
    EXPECT_GT(lightest - darkest, 150) << c.shape << ": flat, not shaded";
  }
}

TEST(GemPictures, KindsDifferInShapeAndColour) {
  std::vector<Image> gems;
  for (const auto& c : gemCases) gems.push_back(LoadPicture(c.file));
  for (std::size_t a = 0; a < gems.size(); ++a)
    for (std::size_t b = a + 1; b < gems.size(); ++b) {
      int differ = 0, either = 0;
      for (std::size_t i = 0; i < gems[a].pixels.size(); ++i) {
        const bool inA = gems[a].pixels[i] != White, inB = gems[b].pixels[i] != White;
        differ += inA != inB;
        either += inA || inB;
      }
      const std::string pair = std::string(gemCases[a].shape) + " and " + gemCases[b].shape;
      // Silhouettes alone must tell the kinds apart (a player who cannot tell the colours still plays).
      EXPECT_GT(differ, either * 7 / 100) << pair << ": outlines too alike";
      const Rgb ca = MeanDrawn(gems[a]), cb = MeanDrawn(gems[b]);
      EXPECT_GT(std::hypot(ca.r - cb.r, ca.g - cb.g, ca.b - cb.b), 45) << pair << ": colours too alike";
    }
}

TEST(MarkPicture, FrameAroundAWhiteMiddle) {
  const Image mark = LoadPicture(GameFile::Mark);
  ASSERT_EQ(mark.width, MarkPictureSize);
  // The gem shows through the middle: everything 14 px in from the edge is the key.
  for (int y = 14; y < MarkPictureSize - 14; ++y)
    for (int x = 14; x < MarkPictureSize - 14; ++x) ASSERT_EQ(mark.At(x, y), White) << "middle at " << x << ", " << y;
  // The frame runs along all four sides, over the cell's edge.
  for (int t = 12; t < MarkPictureSize - 12; ++t)
    for (int depth = 0; depth < 5; ++depth) {
      EXPECT_NE(mark.At(t, depth), White) << "top side at " << t;
      EXPECT_NE(mark.At(t, 76 - depth), White) << "bottom side at " << t;
      EXPECT_NE(mark.At(depth, t), White) << "left side at " << t;
      EXPECT_NE(mark.At(76 - depth, t), White) << "right side at " << t;
    }
  EXPECT_EQ(OutsideWhite(mark)[(MarkPictureSize / 2) * MarkPictureSize + MarkPictureSize / 2], 0)
      << "the middle must be enclosed by the frame";
}

TEST(MarkPicture, HasDarkAndLightPartsSoItReadsOnEveryGem) {
  const Image mark = LoadPicture(GameFile::Mark);
  int dark = 0, light = 0;
  for (int x = 12; x < 65; ++x)
    for (int depth = 0; depth < 7; ++depth) {
      const double l = Luma(mark.At(x, depth));
      dark += mark.At(x, depth) != White && l < 50;
      light += mark.At(x, depth) != White && l > 190;
    }
  EXPECT_GT(dark, 53) << "a dark line holds on light gems";
  EXPECT_GT(light, 53) << "a light band holds on dark gems";
}

}  // namespace
