// How close two pictures look as the board shows them: the mean of the per-channel differences and the
// share of pixels with a channel far off, the key counted as the backdrop it lets through. The picture
// tests and the resample benchmark measure with it, so their tolerances and figures are of one metric.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "game/game_files.h"
#include "game/screen_layout.h"
#include "tools/art_colours.h"
#include "tools/screen_pictures.h"
#include "tools/sprite_pictures.h"

struct Likeness {
  double meanDifference = 0;  // over the pixels and their three channels, 0..255
  double farShare = 0;        // pixels with a channel more than LikenessFarDifference away
};

// Text and outline edges a pixel apart.
inline constexpr int LikenessFarDifference = 48;

// What the board shows where the key (exact white) stands.
inline std::uint32_t LikenessAsShown(std::uint32_t rgb) { return rgb == 0xFFFFFFu ? BackdropColour : rgb; }

inline int LikenessChannel(std::uint32_t rgb, int c) { return static_cast<int>((rgb >> (16 - 8 * c)) & 255u); }

// a(x, y) and b(x, y) give the 0xRRGGBB of the two pictures over width x height.
template <class PixelA, class PixelB>
Likeness LikenessOf(PixelA a, PixelB b, int width, int height) {
  double total = 0;
  int far = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::uint32_t one = LikenessAsShown(a(x, y)), other = LikenessAsShown(b(x, y));
      int worst = 0;
      for (int c = 0; c < 3; ++c) {
        const int difference = std::abs(LikenessChannel(one, c) - LikenessChannel(other, c));
        total += difference;
        if (difference > worst) worst = difference;
      }
      if (worst > LikenessFarDifference) ++far;
    }
  const double pixels = static_cast<double>(width) * height;
  return Likeness{total / (3 * pixels), far / pixels};
}

// The generator's own drawing of a picture row at width x height (the tools draw at any size).
inline Picture LikenessDrawn(GameFile file, int width, int height) {
  if (file == GameFile::Background) return ScreenBackgroundPictureSized(width, height);
  if (file == GameFile::Results) return ScreenResultsPictureSized(width, height);
  if (file == GameFile::Mark) return SpriteMarkPictureSized(width, height);
  return SpriteGemPictureSized(static_cast<int>(file) - static_cast<int>(GameFile::Gem0), width, height);
}

// The pictures the game draws at a scale, each with the part of it the game shows at 1x. A full-screen
// picture (text edges) and a sprite take tolerances of their own.
struct LikenessPicture {
  const char* name;
  GameFile file;
  int shownWidth;
  int shownHeight;
  bool fullScreen;
};

inline constexpr LikenessPicture LikenessPictures[] = {
    {"Background", GameFile::Background, ScreenWidth, ScreenHeight, true},
    {"Results", GameFile::Results, ScreenWidth, ScreenHeight, true},
    {"Gem0", GemFile(0), GemShownSize, GemShownSize, false},
    {"Gem1", GemFile(1), GemShownSize, GemShownSize, false},
    {"Gem2", GemFile(2), GemShownSize, GemShownSize, false},
    {"Gem3", GemFile(3), GemShownSize, GemShownSize, false},
    {"Gem4", GemFile(4), GemShownSize, GemShownSize, false},
    {"Gem5", GemFile(5), GemShownSize, GemShownSize, false},
    {"Gem6", GemFile(6), GemShownSize, GemShownSize, false},
    {"Gem7", GemFile(7), GemShownSize, GemShownSize, false},
    {"Mark", GameFile::Mark, MarkPictureSize, MarkPictureSize, false},
};

// How far a comparison may go: the mean difference and the share of pixels far off.
struct LikenessLimits {
  double mean;
  double far;
};
