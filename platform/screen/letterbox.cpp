#include "platform/screen/letterbox_internal.h"

#include <algorithm>
#include <limits>

namespace {

struct Current {
  Letterbox box;  // the last box that showed a picture
  bool measured;  // box holds one
  bool shows;     // the window at its size now shows it
};
Current current{};

}  // namespace

bool LetterboxFor(int windowWidth, int windowHeight, Letterbox& box) {
  if (windowWidth <= 0 || windowHeight <= 0) return false;
  const std::uint64_t wide = static_cast<std::uint64_t>(windowWidth) * ScreenHeight;
  const std::uint64_t tall = static_cast<std::uint64_t>(windowHeight) * ScreenWidth;
  // As wide as the screen or narrower: bars above and below; wider: bars left and right.
  ScreenScale scale = wide <= tall ? ScreenScale{static_cast<std::uint32_t>(windowWidth), ScreenWidth}
                                   : ScreenScale{static_cast<std::uint32_t>(windowHeight), ScreenHeight};
  if (scale.number > static_cast<std::uint64_t>(LetterboxLargestScale) * scale.unit) {
    scale = ScreenScale{LetterboxLargestScale, 1};
  }
  const int width = ScreenScaleSize(scale, ScreenWidth);
  const int height = ScreenScaleSize(scale, ScreenHeight);
  if (width < LetterboxSmallestWidth) return false;
  box.windowWidth = windowWidth;
  box.windowHeight = windowHeight;
  box.scale = scale;
  const int left = (windowWidth - width) / 2;
  const int top = (windowHeight - height) / 2;
  box.picture = WindowRect{left, top, left + width, top + height};
  return true;
}

namespace {

// Far off a small picture in a tall window the logical position passes 32 bits: it stays as far off.
std::int32_t Clamped(std::int64_t logical) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(logical, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

void LetterboxToLogical(const Letterbox& box, std::int32_t& x, std::int32_t& y) {
  x = Clamped(ScreenScaleLogical(box.scale, static_cast<std::int64_t>(x) - box.picture.left));
  y = Clamped(ScreenScaleLogical(box.scale, static_cast<std::int64_t>(y) - box.picture.top));
}

void LetterboxMeasure(int windowWidth, int windowHeight) {
  current.shows = LetterboxFor(windowWidth, windowHeight, current.box);
  current.measured = current.measured || current.shows;
}

void LetterboxForget() { current = Current{}; }

bool LetterboxCurrent(Letterbox& box) {
  if (!current.shows) return false;
  box = current.box;
  return true;
}

void LetterboxClickToLogical(std::int32_t& x, std::int32_t& y) {
  if (current.measured) LetterboxToLogical(current.box, x, y);
}
