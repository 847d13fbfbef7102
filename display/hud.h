// The heads-up display: level, score, cleared count and time bar as numbers at the left of the board,
// and the one font of every text on screen.
#pragma once

#include <cstdint>

class DisplayDevice;
class Font;

// "Courier New" (resolved to its metric twin), cell height 60, heavy, anti-aliased. Made once by the main
// loop after start-up, serves the results screen too, deleted after it.
class HudFont {
 public:
  HudFont();
  ~HudFont();
  HudFont(const HudFont&) = delete;
  HudFont& operator=(const HudFont&) = delete;

  Font* font;  // null when no font at all was found: text is then left out
};

// Right ends at HudRight, tops at HudTops (game/screen_layout.h): "%d" of level, of score, of
// clearedCount, "%.0f" of timeBar. Then presents the frame.
void DrawHud(DisplayDevice& device, const HudFont& font, std::uint32_t level, std::int32_t score,
             std::int32_t clearedCount, float timeBar);
