#include "display/hud.h"

#include <cstdio>

#include "display/display_device.h"
#include "display/full_screen_picture.h"
#include "game/board.h"
#include "platform/text.h"

namespace {

constexpr int HudRight = 240;
constexpr int HudCellHeight = 60;
constexpr std::int32_t HudWeight = 900;
constexpr int HudTops[HudBoxCount] = {270, 380, 490, 600};
// A glyph's picture is the cell's height plus a row; the margin covers any font's overhang.
constexpr int HudBoxHeight = HudCellHeight + 10;
constexpr int HudBoxRight = BoardOriginX - 1;  // the selection mark starts one pixel left of the board
static_assert(HudBoxRight > HudRight + 16, "the box holds the text's overhang past its right end");

// Writes the formatted text with its length, from a 256-character buffer.
void HudLine(const TextContext& context, int y, const char* text, int written) {
  if (written <= 0) return;
  const int length = written < 256 ? written : 255;
  context.Write(HudRight, y, text, length);
}

}  // namespace

HudFont::HudFont() : font(FontCreate("Courier New", HudCellHeight, HudWeight)) {}

HudFont::~HudFont() { FontDelete(font); }

const SurfaceRect HudBoxes[HudBoxCount] = {
    {0, HudTops[0], HudBoxRight, HudTops[0] + HudBoxHeight},
    {0, HudTops[1], HudBoxRight, HudTops[1] + HudBoxHeight},
    {0, HudTops[2], HudBoxRight, HudTops[2] + HudBoxHeight},
    {0, HudTops[3], HudBoxRight, HudTops[3] + HudBoxHeight},
};

void WriteHud(DisplayDevice& device, const HudFont& font, const HudValues& values) {
  TextContext context = device.BeginText(font);
  char text[256];
  // The level is unsigned but written with "%d", as a signed number.
  HudLine(context, HudTops[0], text,
          std::snprintf(text, sizeof text, "%d", static_cast<int>(static_cast<std::int32_t>(values.level))));
  HudLine(context, HudTops[1], text, std::snprintf(text, sizeof text, "%d", static_cast<int>(values.score)));
  HudLine(context, HudTops[2], text, std::snprintf(text, sizeof text, "%d", static_cast<int>(values.clearedCount)));
  HudLine(context, HudTops[3], text, std::snprintf(text, sizeof text, "%.0f", static_cast<double>(values.timeBar)));
  device.CloseText(context);
}

void DrawHud(DisplayDevice& device, const HudFont& font, std::uint32_t level, std::int32_t score,
             std::int32_t clearedCount, float timeBar) {
  WriteHud(device, font, HudValues{level, score, clearedCount, timeBar});
  device.Present();
}

void RestoreHudBoxes(DisplayDevice& device, const FullScreenPicture& background) {
  if (device.backBuffer == nullptr || background.surface == nullptr) return;
  for (const SurfaceRect& box : HudBoxes) {
    SurfaceBlitAt(*device.backBuffer, box.left, box.top, *background.surface, box);
  }
}
