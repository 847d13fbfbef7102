#include "display/hud.h"

#include <algorithm>
#include <charconv>
#include <system_error>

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

// y is logical; the line is written mapped by the device's rule, inside `inside` (logical) when given.
void HudLine(const TextContext& context, const DisplayDevice& device, int y, const char* text, int length,
             const SurfaceRect* inside) {
  if (length <= 0) return;
  if (inside == nullptr) {
    context.Write(device.Edge(HudRight), device.Edge(y), text, length);
  } else {
    context.WriteInside(device.Edge(HudRight), device.Edge(y), text, length, device.Map(*inside));
  }
}

// The logical rectangle whose mapped one holds window pixels [left, right) x [top, bottom): rounded out.
SurfaceRect LogicalAround(ScreenScale s, int left, int top, int right, int bottom) {
  return SurfaceRect{static_cast<int>(ScreenScaleLogical(s, left)), static_cast<int>(ScreenScaleLogical(s, top)),
                     static_cast<int>(ScreenScaleLogical(s, right - 1)) + 1,
                     static_cast<int>(ScreenScaleLogical(s, bottom - 1)) + 1};
}

}  // namespace

HudFont::HudFont(ScreenScale s) : font(nullptr), scale{0, 0} { SetScale(s); }

HudFont::~HudFont() { FontDelete(font); }

void HudFont::SetScale(ScreenScale s) {
  if (s.unit == 0 || s.number == 0 || (scale.unit != 0 && ScreenScaleSame(s, scale))) return;
  FontDelete(font);
  font = FontCreate(FontGameFace, ScreenScaleSize(s, HudCellHeight), HudWeight);
  scale = s;
}

HudText HudTextOf(const HudValues& values) {
  HudText text{};
  // std::to_chars writes as printf's "%d" and "%.0f" do (the time bar's halves rounded to even too);
  // snprintf costs 4 % of the idle frame's main thread (measured), which makes the four lines every
  // frame. The level is unsigned but written as a signed number.
  const auto put = [&text](int line, std::to_chars_result written) {
    text.length[line] = written.ec == std::errc{} ? static_cast<int>(written.ptr - text.line[line]) : 0;
  };
  constexpr std::size_t room = sizeof text.line[0] - 1;  // the terminator stays
  put(0, std::to_chars(text.line[0], text.line[0] + room, static_cast<std::int32_t>(values.level)));
  put(1, std::to_chars(text.line[1], text.line[1] + room, values.score));
  put(2, std::to_chars(text.line[2], text.line[2] + room, values.clearedCount));
  put(3, std::to_chars(text.line[3], text.line[3] + room, static_cast<double>(values.timeBar), std::chars_format::fixed,
                       0));
  return text;
}

void WriteHud(DisplayDevice& device, const HudFont& font, const HudText& text, const std::int32_t* lines,
              const SurfaceRect* boxes) {
  TextContext context = device.BeginText(font);
  for (int i = 0; i < HudLineCount; ++i) {
    if (lines == nullptr || lines[i] != 0)
      HudLine(context, device, HudTops[i], text.line[i], text.length[i], boxes != nullptr ? &boxes[i] : nullptr);
  }
  device.CloseText(context);
}

SurfaceRect HudBox(int line, int widest, ScreenScale s) {
  // The text's left end in window pixels, taken back to the logical pixel it lies in.
  const std::int64_t right = ScreenScaleEdge(s, HudRight);
  const int logical = HudRight - static_cast<int>(ScreenScaleLogical(s, right - widest));
  return SurfaceRect{std::max(HudRight - logical - HudOverhang, 0), HudTops[line], HudBoxRight,
                     HudTops[line] + HudBoxHeight};
}

SurfaceRect HudChangeBox(int line, const Font& font, const char* from, int fromLength, const char* to, int toLength,
                         ScreenScale s) {
  const int fromWidth = FontMeasure(font, from, fromLength);
  const int toWidth = FontMeasure(font, to, toLength);
  const SurfaceRect whole = HudBox(line, std::max(fromWidth, toWidth), s);
  // Texts as long and as wide keep every character in its place: only those that differ change ink.
  if (fromLength != toLength || fromWidth != toWidth) return whole;
  int first = 0;
  while (first < toLength && from[first] == to[first]) ++first;
  const SurfaceRect nothing{whole.left, whole.top, whole.left, whole.bottom};
  if (first == toLength) return nothing;
  int last = toLength - 1;
  while (from[last] == to[last]) --last;
  // Outside the ink of the differing characters, old and new, the same glyphs cover the same pixels, so
  // nothing differs there; inside it the unchanged neighbours' ink is written again, cut to it. The ink
  // is measured in window pixels and rounded out to logical ones.
  const int x = static_cast<int>(ScreenScaleEdge(s, HudRight));
  const int y = static_cast<int>(ScreenScaleEdge(s, HudTops[line]));
  const SurfaceRect a = TextInkRight(font, x, y, from, fromLength, first, last + 1 - first);
  const SurfaceRect b = TextInkRight(font, x, y, to, toLength, first, last + 1 - first);
  const bool inkA = a.right > a.left, inkB = b.right > b.left;
  if (!inkA && !inkB) return nothing;  // spaces, say
  const SurfaceRect ink = !inkA   ? b
                          : !inkB ? a
                                  : SurfaceRect{std::min(a.left, b.left), std::min(a.top, b.top),
                                                std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
  // The box never reaches outside the whole one.
  const SurfaceRect box = LogicalAround(s, std::max(ink.left, 0), std::max(ink.top, 0), std::max(ink.right, 1),
                                        std::max(ink.bottom, 1));
  return SurfaceRect{std::max(box.left, whole.left), std::max(box.top, whole.top), std::min(box.right, whole.right),
                     std::min(box.bottom, whole.bottom)};
}
