// The mapping of a click in a window of any size to the logical screen: the letterbox of a window of
// `width` x `height` and the logical pixel of window pixel (x, y). The picture lies inside the window,
// centred, of the rule's size, filling it one way unless the largest scale bounds it; a pixel of the
// picture acts on the logical pixel drawn there, and the mapping never runs backwards, on the bars too.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "game/screen_layout.h"
#include "platform/screen/letterbox_internal.h"

namespace {

std::int32_t Take(const std::uint8_t*& data, std::size_t& size) {
  std::uint32_t value = 0;
  const std::size_t taken = size < 4 ? size : 4;
  std::memcpy(&value, data, taken);
  data += taken;
  size -= taken;
  return static_cast<std::int32_t>(value);
}

// Window positions as SDL reports them: inside the window, or beyond it on any side while the mouse is
// held, never farther than 2^20 pixels.
std::int32_t Position(std::int32_t raw) { return raw % (1 << 20); }

void CheckAxis(const Letterbox& box, std::int32_t at, bool horizontal) {
  const int first = horizontal ? box.picture.left : box.picture.top;
  const int end = horizontal ? box.picture.right : box.picture.bottom;
  const int logicalSize = horizontal ? ScreenWidth : ScreenHeight;
  std::int32_t here[2] = {at, at}, next[2] = {at + 1, at + 1};
  LetterboxToLogical(box, here[0], here[1]);
  LetterboxToLogical(box, next[0], next[1]);
  const std::int32_t logical = horizontal ? here[0] : here[1];
  const std::int32_t following = horizontal ? next[0] : next[1];
  // One window pixel is at most a logical screen's width of logical pixels (the smallest picture).
  if (following < logical || following > logical + ScreenWidth) __builtin_trap();
  if (at >= first && at < end) {
    // The logical pixel shown there is the one whose drawn edges hold the window pixel.
    const std::int64_t offset = at - first;
    if (logical < 0 || logical >= logicalSize) __builtin_trap();
    if (ScreenScaleEdge(box.scale, logical) > offset || ScreenScaleEdge(box.scale, logical + 1) <= offset) __builtin_trap();
  }
  if (at < first && logical >= 0) __builtin_trap();  // left of or above the picture: off the screen
  if (at >= end && logical < logicalSize) __builtin_trap();  // right of or below it: off the screen too
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The first byte's low bit: any 32-bit size, or one up to 16383 (every size a desktop has).
  const bool anySize = size > 0 && (data[0] & 1) != 0;
  if (size > 0) {
    ++data;
    --size;
  }
  std::int32_t width = Take(data, size), height = Take(data, size);
  if (!anySize) {
    width = static_cast<std::int32_t>(static_cast<std::uint32_t>(width) % 16384);
    height = static_cast<std::int32_t>(static_cast<std::uint32_t>(height) % 16384);
  }
  const std::int32_t x = Position(Take(data, size)), y = Position(Take(data, size));
  Letterbox box{};
  if (!LetterboxFor(width, height, box)) {
    // Only a window with no pixels, or one too small for the smallest picture, shows none.
    const std::int64_t fitWidth =
        std::min<std::int64_t>(width, static_cast<std::int64_t>(height) * ScreenWidth / ScreenHeight + 1);
    if (width > 0 && height > 0 && fitWidth >= LetterboxSmallestWidth + 1) __builtin_trap();
    return 0;
  }
  const WindowRect& picture = box.picture;
  if (picture.left < 0 || picture.top < 0 || picture.right > width || picture.bottom > height ||
      picture.left >= picture.right || picture.top >= picture.bottom)
    __builtin_trap();
  // Its size is the rule's, never more than the largest scale, and it fills the window one way unless
  // that bound holds it smaller.
  const int across = picture.right - picture.left, down = picture.bottom - picture.top;
  if (across != ScreenScaleSize(box.scale, ScreenWidth) || down != ScreenScaleSize(box.scale, ScreenHeight)) __builtin_trap();
  if (static_cast<std::uint64_t>(box.scale.number) > static_cast<std::uint64_t>(LetterboxLargestScale) * box.scale.unit)
    __builtin_trap();
  const bool bounded = ScreenScaleSame(box.scale, ScreenScale{LetterboxLargestScale, 1});
  const bool fillsWidth = picture.left == 0 && picture.right == width;
  const bool fillsHeight = picture.top == 0 && picture.bottom == height;
  if (!bounded && !fillsWidth && !fillsHeight) __builtin_trap();
  // Centred to a pixel, the bars of one side as wide as the other's or one pixel wider.
  const int left = picture.left, right = width - picture.right, top = picture.top, bottom = height - picture.bottom;
  if (right - left < 0 || right - left > 1 || bottom - top < 0 || bottom - top > 1) __builtin_trap();
  CheckAxis(box, x, true);
  CheckAxis(box, y, false);
  return 0;
}
