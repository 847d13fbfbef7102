// For each desktop given as WIDTHxHEIGHT, a line "k bytes": the compose scale the game takes there and
// what its font keeps at that scale. The memory figures count the font with the pictures at k, since it
// is drawn k times larger as they are.
#include <cstdio>

#include "display/hud.h"
#include "platform/screen/screen.h"
#include "platform/screen/text.h"

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    unsigned width = 0, height = 0;
    if (std::sscanf(argv[i], "%ux%u", &width, &height) != 2 || width == 0 || height == 0) {
      std::fprintf(stderr, "font_bytes: %s is not WIDTHxHEIGHT\n", argv[i]);
      return 2;
    }
    const int k = ScreenComposeScaleFor(static_cast<int>(width), static_cast<int>(height));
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
