#include "display/hud.h"

#include <algorithm>
#include <cstdio>

#include "display/display_device.h"
#include "game/screen_layout.h"
#include "platform/screen/text.h"

namespace {

constexpr std::int32_t HudWeight = 900;
// A line's picture is HudTextHeight rows; the margins cover a glyph's overhang past its cell, below and
// on either side.
constexpr int HudBoxHeight = HudTextHeight + 9;
constexpr int HudOverhang = 16;
constexpr int HudBoxRight = HudRight + HudOverhang;
static_assert(HudBoxRight < BoardOriginX - 1, "the boxes stay clear of the board and its selection mark");

void HudLine(const TextContext& context, int y, const char* text, int length, const SurfaceRect* inside) {
  if (length <= 0) return;
  if (inside == nullptr) {
    context.Write(HudRight, y, text, length);
  } else {
    context.WriteInside(HudRight, y, text, length, *inside);
  }
}

}  // namespace

HudFont::HudFont() : font(FontCreate("Courier New", HudCellHeight, HudWeight)) {}

HudFont::~HudFont() { FontDelete(font); }

HudText HudTextOf(const HudValues& values) {
  HudText text{};
  // The level is unsigned but written with "%d", as a signed number.
  const int written[HudLineCount] = {
      std::snprintf(text.line[0], sizeof text.line[0], "%d", static_cast<int>(static_cast<std::int32_t>(values.level))),
      std::snprintf(text.line[1], sizeof text.line[1], "%d", static_cast<int>(values.score)),
      std::snprintf(text.line[2], sizeof text.line[2], "%d", static_cast<int>(values.clearedCount)),
      std::snprintf(text.line[3], sizeof text.line[3], "%.0f", static_cast<double>(values.timeBar)),
  };
  for (int i = 0; i < HudLineCount; ++i) {
    text.length[i] = written[i] <= 0 ? 0 : written[i] < 256 ? written[i] : 255;
  }
  return text;
}

void WriteHud(DisplayDevice& device, const HudFont& font, const HudText& text, const std::int32_t* lines,
              const SurfaceRect* boxes) {
  TextContext context = device.BeginText(font);
  for (int i = 0; i < HudLineCount; ++i) {
    if (lines == nullptr || lines[i] != 0)
      HudLine(context, HudTops[i], text.line[i], text.length[i], boxes != nullptr ? &boxes[i] : nullptr);
  }
  device.CloseText(context);
}

SurfaceRect HudBox(int line, int widest) {
  return SurfaceRect{std::max(HudRight - widest - HudOverhang, 0), HudTops[line], HudBoxRight,
                     HudTops[line] + HudBoxHeight};
}

SurfaceRect HudChangeBox(int line, const Font& font, const char* from, int fromLength, const char* to, int toLength) {
  const SurfaceRect whole =
      HudBox(line, std::max(FontMeasure(font, from, fromLength), FontMeasure(font, to, toLength)));
  if (fromLength != toLength) return whole;
  int first = 0;
  while (first < toLength && from[first] == to[first]) ++first;
  if (first == toLength) return SurfaceRect{whole.left, whole.top, whole.left, whole.bottom};  // nothing differs
  int last = toLength - 1;
  while (from[last] == to[last]) --last;
  // Ink reaches at most HudOverhang past a character's cell, so outside this box neither text differs
  // and the unchanged neighbours' ink inside it is written again, cut to it.
  const int left = HudRight - FontMeasure(font, to + first, toLength - first) - HudOverhang;
  const int right = HudRight - FontMeasure(font, to + last + 1, toLength - last - 1) + HudOverhang;
  return SurfaceRect{std::max(left, whole.left), whole.top, std::min(right, whole.right), whole.bottom};
}
