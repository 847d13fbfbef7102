#include "platform/screen/letterbox_internal.h"

namespace {

// Centre sampling in whole numbers: the logical pixel under window pixel i's centre, (i + 1/2) / scale,
// with an exact tie going to the lower one, as the library's own nearest scaler does. Any offset, a
// bar's (negative, or past the picture) too: ceiling((2i + 1) unit / 2 number) - 1.
std::int64_t Logical(std::int64_t offset, std::uint32_t scaleNumber, std::uint32_t scaleUnit) {
  const std::int64_t twice = (2 * offset + 1) * static_cast<std::int64_t>(scaleUnit);
  const std::int64_t divisor = 2 * static_cast<std::int64_t>(scaleNumber);
  const std::int64_t ceiling = twice >= 0 ? (twice + divisor - 1) / divisor : -((-twice) / divisor);
  return ceiling - 1;
}

int Source(int offset, std::uint32_t scaleNumber, std::uint32_t scaleUnit, int logicalSize) {
  const std::int64_t source = Logical(offset, scaleNumber, scaleUnit);
  return source < 0 ? 0 : source < logicalSize ? static_cast<int>(source) : logicalSize - 1;
}

bool OnTie(std::int64_t offset, std::uint32_t scaleNumber, std::uint32_t scaleUnit) {
  return ((2 * offset + 1) * static_cast<std::int64_t>(scaleUnit)) % (2 * static_cast<std::int64_t>(scaleNumber)) == 0;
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

bool LetterboxOnTieX(const Letterbox& box, int windowX) {
  return OnTie(windowX - box.picture.left, box.scaleNumber, box.scaleUnit);
}

bool LetterboxOnTieY(const Letterbox& box, int windowY) {
  return OnTie(windowY - box.picture.top, box.scaleNumber, box.scaleUnit);
}

void LetterboxToLogical(const Letterbox& box, std::int32_t& x, std::int32_t& y) {
  // The rule of the picture, unclamped: inside it a click acts on the pixel shown under it.
  x = static_cast<std::int32_t>(Logical(static_cast<std::int64_t>(x) - box.picture.left, box.scaleNumber, box.scaleUnit));
  y = static_cast<std::int32_t>(Logical(static_cast<std::int64_t>(y) - box.picture.top, box.scaleNumber, box.scaleUnit));
}
