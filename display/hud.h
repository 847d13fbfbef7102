// The heads-up display: level, score, cleared count and time bar as numbers at the left of the board,
// and the one font of every text on screen.
#pragma once

#include <cstdint>
#include <iterator>

#include "game/screen_layout.h"
#include "geometry/screen_scale.h"
#include "platform/screen/surface.h"

class DisplayDevice;
class Font;

// "Courier New" (resolved to its metric twin), heavy, anti-aliased, its cell height HudCellHeight mapped
// to the window's scale s (the point size whose cell comes closest). Drawn by start-up before the
// introductory box at the s of the window to come, serves the results screen too, deleted after it;
// drawn again only for another s (a window of another size than the one it was planned for).
class HudFont {
 public:
  // The font at scale s; with ScreenScale{0, 0} none until SetScale.
  explicit HudFont(ScreenScale s = ScreenScaleOne);
  ~HudFont();
  HudFont(const HudFont&) = delete;
  HudFont& operator=(const HudFont&) = delete;

  // The font for a back buffer at scale s: made again when s differs.
  void SetScale(ScreenScale s);

  Font* font;  // null when no font at all was found: text is then left out
  ScreenScale scale;
};

struct HudValues {
  std::uint32_t level;
  std::int32_t score;
  std::int32_t clearedCount;
  float timeBar;
};

inline constexpr int HudLineCount = static_cast<int>(std::size(HudTops));
// The four lines as they are written: "%d" of level, of score, of clearedCount, "%.0f" of timeBar.
struct HudText {
  char line[HudLineCount][256];
  int length[HudLineCount];
};
HudText HudTextOf(const HudValues& values);

// Writes the lines whose flag is set (all when lines is null) with their right ends at HudRight and
// tops at HudTops (game/screen_layout.h), mapped by the device's rule, over what the back buffer holds;
// with boxes, line i touches only the pixels inside boxes[i] (logical, mapped alike).
void WriteHud(DisplayDevice& device, const HudFont& font, const HudText& text, const std::int32_t* lines = nullptr,
              const SurfaceRect* boxes = nullptr);
// The box a line's text of at most widest window pixels of a font at scale s can ink, the glyphs'
// overhang included, in logical pixels: restored from the background before the line is written again.
SurfaceRect HudBox(int line, int widest, ScreenScale s = ScreenScaleOne);
// The part of that box where `from` and `to`, written right-aligned, can differ in ink: the ink of the
// characters between the first and the last that differ, in both texts, when both are as long and as
// wide, else the whole box of the wider. font, at scale s, measures them; the box is logical, rounded out
// by the rule (every window pixel inked lies in the box's mapped rectangle).
SurfaceRect HudChangeBox(int line, const Font& font, const char* from, int fromLength, const char* to, int toLength,
                         ScreenScale s = ScreenScaleOne);
