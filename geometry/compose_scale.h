// The whole factor k the frame is composed at, chosen once from the desktop: on a large screen the game
// draws its 1024 x 768 frame k times larger from pictures drawn k times larger, and the present only
// filters the rest of the way. Standard library only: the game, the generator and the tests read it.
#pragma once

#include <cstdint>

// The pictures are drawn at 1x, 2x and 3x: 3 already covers 3840 x 2160, where the rest is a 0.94 filter.
inline constexpr int ComposeScaleMax = 3;

// k for a letterbox scale s = scaleNumber / scaleUnit window pixels per logical pixel: 1 while s <= 1.25
// (up to 1280 x 1024 the picture stays the 1x one, pixel for pixel), else s rounded up, at most
// ComposeScaleMax. In whole numbers, so a desktop exactly at 1.25 never rounds the other way.
constexpr int ComposeScaleFor(std::uint32_t scaleNumber, std::uint32_t scaleUnit) {
  const std::uint64_t number = scaleNumber, unit = scaleUnit;
  if (unit == 0 || 4u * number <= 5u * unit) return 1;
  const std::uint64_t up = (number + unit - 1u) / unit;
  return up < static_cast<std::uint64_t>(ComposeScaleMax) ? static_cast<int>(up) : ComposeScaleMax;
}
