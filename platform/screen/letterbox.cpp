#include "platform/screen/letterbox_internal.h"

namespace {

// Centre sampling in whole numbers: the logical pixel under window pixel i's centre, (i + 1/2) / scale,
// with an exact tie going to the lower one, as the library's own nearest scaler does.
int Source(int offset, std::uint32_t scaleNumber, std::uint32_t scaleUnit, int logicalSize) {
  const std::uint64_t twice = (2u * static_cast<std::uint64_t>(offset) + 1u) * scaleUnit;
  const std::uint64_t below = (twice + 2u * scaleNumber - 1u) / (2u * scaleNumber);  // ceiling
  const int source = below == 0 ? 0 : static_cast<int>(below - 1);
  return source < logicalSize ? source : logicalSize - 1;
}

}  // namespace

bool LetterboxFor(int windowWidth, int windowHeight, Letterbox& box) {
  if (windowWidth <= 0 || windowHeight <= 0 || windowWidth > LetterboxMaxSide || windowHeight > LetterboxMaxSide) {
    return false;
  }
  box.windowWidth = windowWidth;
  box.windowHeight = windowHeight;
  const std::uint64_t wide = static_cast<std::uint64_t>(windowWidth) * ScreenHeight;
  const std::uint64_t tall = static_cast<std::uint64_t>(windowHeight) * ScreenWidth;
  if (wide <= tall) {  // as wide as the screen or narrower: bars above and below
    box.scaleNumber = static_cast<std::uint32_t>(windowWidth);
    box.scaleUnit = ScreenWidth;
    const int height = static_cast<int>(static_cast<std::uint64_t>(ScreenHeight) * windowWidth / ScreenWidth);
    const int top = (windowHeight - height) / 2;
    box.picture = WindowRect{0, top, windowWidth, top + height};
  } else {  // wider: bars left and right
    box.scaleNumber = static_cast<std::uint32_t>(windowHeight);
    box.scaleUnit = ScreenHeight;
    const int width = static_cast<int>(static_cast<std::uint64_t>(ScreenWidth) * windowHeight / ScreenHeight);
    const int left = (windowWidth - width) / 2;
    box.picture = WindowRect{left, 0, left + width, windowHeight};
  }
  return true;
}

int LetterboxSourceX(const Letterbox& box, int windowX) {
  return Source(windowX - box.picture.left, box.scaleNumber, box.scaleUnit, ScreenWidth);
}

int LetterboxSourceY(const Letterbox& box, int windowY) {
  return Source(windowY - box.picture.top, box.scaleNumber, box.scaleUnit, ScreenHeight);
}

void LetterboxToLogical(const Letterbox& box, std::int32_t& x, std::int32_t& y) {
  // Single precision and truncation toward zero, as the library's logical size maps a click.
  const float scale = static_cast<float>(box.scaleNumber) / static_cast<float>(box.scaleUnit);
  x = static_cast<std::int32_t>(static_cast<float>(x - box.picture.left) / scale);
  y = static_cast<std::int32_t>(static_cast<float>(y - box.picture.top) / scale);
}
