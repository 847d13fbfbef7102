// For each desktop given as WIDTHxHEIGHT, a line "s bytes": the letterbox scale the game takes there and
// what it holds made for that scale: the background (or the results picture in its place) at the window's
// resolution, the mark, the eight gems and their copies prepared at the cells' sizes, and the font's
// glyphs. The memory figures count these beside the window's own surface.
#include <cstdio>
#include <set>
#include <utility>

#include "display/board_drawing.h"
#include "display/hud.h"
#include "game/screen_layout.h"
#include "platform/screen/screen.h"
#include "platform/screen/text.h"
#include "platform/screen/text_internal.h"

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    unsigned width = 0, height = 0;
    if (std::sscanf(argv[i], "%ux%u", &width, &height) != 2 || width == 0 || height == 0) {
      std::fprintf(stderr, "font_bytes: %s is not WIDTHxHEIGHT\n", argv[i]);
      return 2;
    }
    const ScreenScale s = ScreenScaleFor(static_cast<int>(width), static_cast<int>(height));
    HudFont font;
    font.SetScale(s);
    if (font.font == nullptr) {
      std::fprintf(stderr, "font_bytes: no font\n");
      return 1;
    }
    const auto side = [s](int logical) { return static_cast<unsigned long long>(ScreenScaleSize(s, logical)); };
    unsigned long long bytes = side(ScreenWidth) * side(ScreenHeight) * 4;
    bytes += side(MarkPictureSize) * side(MarkPictureSize) * 4;
    bytes += 8 * side(GemPictureSize) * side(GemPictureSize) * 4;
    std::set<std::pair<long long, long long>> cells;
    for (int index = 0; index < CellCount; ++index) {
      const SurfaceRect cell = BoardCellRect(BoardOriginX, BoardOriginY, index);
      cells.insert({ScreenScaleEdge(s, cell.right) - ScreenScaleEdge(s, cell.left),
                    ScreenScaleEdge(s, cell.bottom) - ScreenScaleEdge(s, cell.top)});
    }
    for (const auto& cell : cells) bytes += 8 * static_cast<unsigned long long>(cell.first * cell.second) * 4;
    bytes += FontHeldBytes(*font.font);
    std::printf("%.4f %llu\n", static_cast<double>(s.number) / s.unit, bytes);
  }
  return 0;
}
