// For each desktop given as WIDTHxHEIGHT, a line "k bytes": the compose scale the game takes there and
// what its font keeps at that scale. The memory figures count the font with the pictures at k, since it
// is drawn k times larger as they are.
#include <cstdio>

#include "display/hud.h"
#include "game/compose_scale.h"
#include "game/screen_layout.h"
#include "platform/screen/text.h"

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    unsigned width = 0, height = 0;
    if (std::sscanf(argv[i], "%ux%u", &width, &height) != 2 || width == 0 || height == 0) {
      std::fprintf(stderr, "font_bytes: %s is not WIDTHxHEIGHT\n", argv[i]);
      return 2;
    }
    // The letterbox scale is the smaller of the two sides' ratios.
    const bool byWidth = static_cast<unsigned long long>(width) * ScreenHeight <=
                         static_cast<unsigned long long>(height) * ScreenWidth;
    const int k = byWidth ? ComposeScaleFor(width, ScreenWidth) : ComposeScaleFor(height, ScreenHeight);
    HudFont font;
    font.SetScale(k);
    if (font.font == nullptr) {
      std::fprintf(stderr, "font_bytes: no font\n");
      return 1;
    }
    std::printf("%d %zu\n", k, FontHeldBytes(*font.font));
  }
  return 0;
}
