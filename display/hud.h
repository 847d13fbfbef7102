// The heads-up display: level, score, cleared count and time bar as numbers at the left of the board,
// and the one font of every text on screen.
#pragma once

#include <cstdint>
#include <iterator>

#include "game/screen_layout.h"
#include "platform/screen/surface.h"

class DisplayDevice;
class Font;
class FullScreenPicture;

// "Courier New" (resolved to its metric twin), cell height 60, heavy, anti-aliased. Made once by the main
// loop before start-up (while the introductory box is up), serves the results screen too, deleted after it.
class HudFont {
 public:
  HudFont();
  ~HudFont();
  HudFont(const HudFont&) = delete;
  HudFont& operator=(const HudFont&) = delete;

  Font* font;  // null when no font at all was found: text is then left out
};

struct HudValues {
  std::uint32_t level;
  std::int32_t score;
  std::int32_t clearedCount;
  float timeBar;
};

// Right ends at HudRight, tops at HudTops (game/screen_layout.h): "%d" of level, of score, of
// clearedCount, "%.0f" of timeBar. Then presents the frame.
void DrawHud(DisplayDevice& device, const HudFont& font, std::uint32_t level, std::int32_t score,
             std::int32_t clearedCount, float timeBar);
// The same writing without the present.
void WriteHud(DisplayDevice& device, const HudFont& font, const HudValues& values);

inline constexpr int HudLineCount = static_cast<int>(std::size(HudTops));
// The four lines as they are written.
struct HudText {
  char line[HudLineCount][256];
  int length[HudLineCount];
};
HudText HudTextOf(const HudValues& values);

// The numbers alone on a back buffer that shows the still frame with shown written: each line of now
// that differs has its box restored from the background (as wide as the old and the new text reach)
// and is written again. Returns how many boxes changed, their rectangles in touched.
int UpdateHud(DisplayDevice& device, const HudFont& font, const FullScreenPicture& background, const HudText& shown,
              const HudText& now, SurfaceRect* touched);
