// The mapping of a click in a window of any size to the logical screen: the letterbox of a window of
// `width` x `height` and the logical pixel of window pixel (x, y). The picture lies inside the window,
// fills it one way and keeps the screen's shape; a pixel of the picture acts on the logical pixel it
// shows, and the mapping never runs backwards, on the bars too.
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
  // One window pixel is at most a logical screen's width of logical pixels (a window 1 pixel wide).
  if (following < logical || following > logical + ScreenWidth) __builtin_trap();
  if (at >= first && at < end) {
    const int shown = horizontal ? LetterboxSourceX(box, at) : LetterboxSourceY(box, at);
    if (logical < 0 || logical >= logicalSize || logical != shown) __builtin_trap();
    static_cast<void>(horizontal ? LetterboxOnTieX(box, at) : LetterboxOnTieY(box, at));
  }
  if (at < first && logical >= 0) __builtin_trap();  // left of or above the picture: off the screen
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
    if (width > 0 && height > 0 && width <= 4096 && height <= 4096) __builtin_trap();  // every desktop's size
    return 0;
  }
  const WindowRect& picture = box.picture;
  // Empty only in a window 1 pixel wide, whose picture would be 3/4 of a pixel tall.
  if (picture.left < 0 || picture.top < 0 || picture.right > width || picture.bottom > height ||
      picture.left >= picture.right || picture.top > picture.bottom || (picture.top == picture.bottom && width != 1))
    __builtin_trap();
  const bool fillsWidth = picture.left == 0 && picture.right == width;
  const bool fillsHeight = picture.top == 0 && picture.bottom == height;
  if (!fillsWidth && !fillsHeight) __builtin_trap();
  // Centred to a pixel, the bars of one side as wide as the other's or one pixel wider.
  const int left = picture.left, right = width - picture.right, top = picture.top, bottom = height - picture.bottom;
  if (right - left < 0 || right - left > 1 || bottom - top < 0 || bottom - top > 1) __builtin_trap();
  // The screen's shape: 4:3 to within the pixel the shorter side is rounded to.
  const std::int64_t across = picture.right - picture.left, down = picture.bottom - picture.top;
  const std::int64_t skew = across * ScreenHeight - down * ScreenWidth;
  if (skew <= -ScreenHeight || skew >= ScreenWidth) __builtin_trap();
  CheckAxis(box, x, true);
  CheckAxis(box, y, false);
  return 0;
}
