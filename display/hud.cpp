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

// y is logical; the line is written at compose scale k, inside `inside` (logical) when given.
void HudLine(const TextContext& context, int k, int y, const char* text, int length, const SurfaceRect* inside) {
  if (length <= 0) return;
  if (inside == nullptr) {
    context.Write(LayoutAt(HudRight, k), LayoutAt(y, k), text, length);
  } else {
    const SurfaceRect at{LayoutAt(inside->left, k), LayoutAt(inside->top, k), LayoutAt(inside->right, k),
                         LayoutAt(inside->bottom, k)};
    context.WriteInside(LayoutAt(HudRight, k), LayoutAt(y, k), text, length, at);
  }
}

}  // namespace

HudFont::HudFont(int k) : font(nullptr), scale(0) { SetScale(k); }

HudFont::~HudFont() { FontDelete(font); }

void HudFont::SetScale(int k) {
  if (k == scale || k < 1) return;
  FontDelete(font);
  font = FontCreate(FontGameFace, LayoutAt(HudCellHeight, k), HudWeight);
  scale = k;
}

HudText HudTextOf(const HudValues& values) {
  HudText text{};
  // std::to_chars writes as printf's "%d" and "%.0f" do (the time bar's halves rounded to even too);
  // snprintf was 4 % of the idle frame's main thread, which makes the four lines every frame. The level
  // is unsigned but written as a signed number.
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
      HudLine(context, device.scale, HudTops[i], text.line[i], text.length[i], boxes != nullptr ? &boxes[i] : nullptr);
  }
  device.CloseText(context);
}

SurfaceRect HudBox(int line, int widest, int k) {
  const int logical = k > 1 ? (widest + k - 1) / k : widest;  // rounded out: the box covers every inked pixel
  return SurfaceRect{std::max(HudRight - logical - HudOverhang, 0), HudTops[line], HudBoxRight,
                     HudTops[line] + HudBoxHeight};
}

SurfaceRect HudChangeBox(int line, const Font& font, const char* from, int fromLength, const char* to, int toLength,
                         int k) {
  const int fromWidth = FontMeasure(font, from, fromLength);
  const int toWidth = FontMeasure(font, to, toLength);
  const SurfaceRect whole = HudBox(line, std::max(fromWidth, toWidth), k);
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
  // is measured at k and rounded out to logical pixels.
  const int x = LayoutAt(HudRight, k);
  const int y = LayoutAt(HudTops[line], k);
  const SurfaceRect a = TextInkRight(font, x, y, from, fromLength, first, last + 1 - first);
  const SurfaceRect b = TextInkRight(font, x, y, to, toLength, first, last + 1 - first);
  const bool inkA = a.right > a.left, inkB = b.right > b.left;
  if (!inkA && !inkB) return nothing;  // spaces, say
  const SurfaceRect ink = !inkA   ? b
                          : !inkB ? a
                                  : SurfaceRect{std::min(a.left, b.left), std::min(a.top, b.top),
                                                std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
  // Floor and ceiling of non-negative positions; the box never reaches outside the whole one.
  const SurfaceRect box{std::max(ink.left, 0) / k, std::max(ink.top, 0) / k, (std::max(ink.right, 0) + k - 1) / k,
                        (std::max(ink.bottom, 0) + k - 1) / k};
  return SurfaceRect{std::max(box.left, whole.left), std::max(box.top, whole.top), std::min(box.right, whole.right),
                     std::min(box.bottom, whole.bottom)};
}
