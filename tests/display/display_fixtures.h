// Small pictures and folders for the display tests: every test makes its own bitmaps.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "display/display_device.h"
#include "game/game_files.h"
#include "game/screen_layout.h"
#include "platform/screen/surface.h"
#include "tests/support/play_folder.h"

inline constexpr std::uint32_t Background = 0x123456;
inline constexpr std::uint32_t NeverShown = 0x00FF00;  // the 75th column and row of every gem picture

// Opaque, distinct, never white.
inline std::uint32_t GemColor(int kind) {
  return (static_cast<std::uint32_t>(40 + kind * 25) << 16) | (static_cast<std::uint32_t>(200 - kind * 20) << 8) |
         static_cast<std::uint32_t>(10 + kind * 7);
}

// Kind's colour in the part of a gem picture that is shown, NeverShown in its last column and row.
inline void PaintGem(Surface& picture, int kind) {
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) picture.Row(y)[x] = (x >= GemShownSize || y >= GemShownSize) ? NeverShown : GemColor(kind);
  }
}

// The eight gem files painted by PaintGem: PlayFolder folder{SaveGems}.
inline void SaveGems(const PlayFolder& folder) {
  for (int kind = 0; kind < 8; ++kind) {
    Surface picture(75, 75, 0);
    PaintGem(picture, kind);
    ASSERT_TRUE(folder.Save(picture, GameFilePath(GemFile(kind)))) << kind;
  }
}

// Pixels of the back buffer that differ from colour.
inline int CountOtherThan(const Surface& surface, std::uint32_t color) {
  int count = 0;
  for (int y = 0; y < surface.Height(); ++y) {
    for (int x = 0; x < surface.Width(); ++x) count += surface.Pixel(x, y) != color ? 1 : 0;
  }
  return count;
}
