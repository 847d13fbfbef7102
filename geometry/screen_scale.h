// The one rule from the 1024 x 768 logical screen to window pixels, for a letterbox scale s = number / unit
// window pixels per logical pixel: a logical edge x stands at window pixel round(x s) (halves up), and a
// size is the difference of its two edges. Drawing, the rectangles that say what changed and the clicks
// all map through here, so a pixel drawn, a pixel sent and a pixel clicked are always the same one.
// Standard library only: every layer may include it.
#pragma once

#include <cstdint>

struct ScreenScale {
  std::uint32_t number;
  std::uint32_t unit;
};

inline constexpr ScreenScale ScreenScaleOne{1, 1};

// The window pixel of logical edge x (any sign), in 64 bits: floor((2 x number + unit) / 2 unit).
constexpr std::int64_t ScreenScaleEdge(ScreenScale scale, std::int64_t x) {
  const std::int64_t twice = 2 * x * static_cast<std::int64_t>(scale.number) + scale.unit;
  const std::int64_t divisor = 2 * static_cast<std::int64_t>(scale.unit);
  return twice >= 0 ? twice / divisor : -((-twice + divisor - 1) / divisor);
}

// The logical pixel that window pixel w shows: the last logical x whose edge stands at or before w, which
// is the one under w's centre (an exact tie goes to the lower), ceiling((2 w + 1) unit / 2 number) - 1.
// Any sign: a click on a bar lies outside the logical screen by the same rule carried on.
constexpr std::int64_t ScreenScaleLogical(ScreenScale scale, std::int64_t w) {
  const std::int64_t twice = (2 * w + 1) * static_cast<std::int64_t>(scale.unit);
  const std::int64_t divisor = 2 * static_cast<std::int64_t>(scale.number);
  const std::int64_t ceiling = twice >= 0 ? (twice + divisor - 1) / divisor : -((-twice) / divisor);
  return ceiling - 1;
}

// The size in window pixels of a logical size standing at the origin (pictures are made at this size).
constexpr int ScreenScaleSize(ScreenScale scale, int logical) { return static_cast<int>(ScreenScaleEdge(scale, logical)); }

constexpr bool ScreenScaleIsOne(ScreenScale scale) { return scale.number == scale.unit && scale.unit != 0; }
constexpr bool ScreenScaleSame(ScreenScale a, ScreenScale b) {
  return static_cast<std::uint64_t>(a.number) * b.unit == static_cast<std::uint64_t>(b.number) * a.unit;
}
