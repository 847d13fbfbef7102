#include "display/hud.h"

#include <cstdio>

#include "display/display_device.h"
#include "game/screen_layout.h"
#include "platform/text.h"

namespace {

constexpr std::int32_t HudWeight = 900;

// Writes the formatted text with its length, from a 256-character buffer.
void HudLine(const TextContext& context, int y, const char* text, int written) {
  if (written <= 0) return;
  const int length = written < 256 ? written : 255;
  context.Write(HudRight, y, text, length);
}

}  // namespace

HudFont::HudFont() : font(FontCreate("Courier New", HudCellHeight, HudWeight)) {}

HudFont::~HudFont() { FontDelete(font); }

void DrawHud(DisplayDevice& device, const HudFont& font, std::uint32_t level, std::int32_t score,
             std::int32_t clearedCount, float timeBar) {
  TextContext context = device.BeginText(font);
  char text[256];
  // The level is unsigned but written with "%d", as a signed number.
  HudLine(context, HudTops[0], text,
          std::snprintf(text, sizeof text, "%d", static_cast<int>(static_cast<std::int32_t>(level))));
  HudLine(context, HudTops[1], text, std::snprintf(text, sizeof text, "%d", static_cast<int>(score)));
  HudLine(context, HudTops[2], text, std::snprintf(text, sizeof text, "%d", static_cast<int>(clearedCount)));
  HudLine(context, HudTops[3], text, std::snprintf(text, sizeof text, "%.0f", static_cast<double>(timeBar)));
  device.EndText(context);
}
