#include "display/hud.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "display/display_device.h"
#include "display/full_screen_picture.h"
#include "game/board.h"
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

void HudLine(const TextContext& context, int y, const char* text, int length) {
  if (length > 0) context.Write(HudRight, y, text, length);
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

void WriteHud(DisplayDevice& device, const HudFont& font, const HudValues& values) {
  const HudText text = HudTextOf(values);
  TextContext context = device.BeginText(font);
  for (int i = 0; i < HudLineCount; ++i) HudLine(context, HudTops[i], text.line[i], text.length[i]);
  device.CloseText(context);
}

void DrawHud(DisplayDevice& device, const HudFont& font, std::uint32_t level, std::int32_t score,
             std::int32_t clearedCount, float timeBar) {
  WriteHud(device, font, HudValues{level, score, clearedCount, timeBar});
  device.Present();
}

int UpdateHud(DisplayDevice& device, const HudFont& font, const FullScreenPicture& background, const HudText& shown,
              const HudText& now, SurfaceRect* touched) {
  if (device.backBuffer == nullptr || background.surface == nullptr || font.font == nullptr) return 0;
  int count = 0;
  int lines[HudLineCount];
  for (int i = 0; i < HudLineCount; ++i) {
    if (shown.length[i] == now.length[i] && std::memcmp(shown.line[i], now.line[i], now.length[i]) == 0) continue;
    const int widest = std::max(FontMeasure(*font.font, shown.line[i], shown.length[i]),
                                FontMeasure(*font.font, now.line[i], now.length[i]));
    const SurfaceRect box{std::max(HudRight - widest - HudOverhang, 0), HudTops[i], HudBoxRight,
                          HudTops[i] + HudBoxHeight};
    SurfaceBlitAt(*device.backBuffer, box.left, box.top, *background.surface, box);
    touched[count] = box;
    lines[count++] = i;
  }
  TextContext context = device.BeginText(font);
  for (int i = 0; i < count; ++i) HudLine(context, HudTops[lines[i]], now.line[lines[i]], now.length[lines[i]]);
  device.CloseText(context);
  return count;
}
