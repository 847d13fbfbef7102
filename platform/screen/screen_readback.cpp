// The check mode's read-back of the window from the X server, one XGetImage of the whole window: what
// the server shows is what a player sees, whichever way the frame went out.
// Ours first: Xlib's None would break the present's enum.
#include "platform/screen/present_internal.h"
// clang-format off
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
// clang-format on

namespace {

bool OnEdge(const Letterbox& box, int x, int y) {
  const WindowRect& p = box.picture;
  const int sx = LetterboxSourceX(box, x);
  const int sy = LetterboxSourceY(box, y);
  return (x > p.left && LetterboxSourceX(box, x - 1) != sx) || (x + 1 < p.right && LetterboxSourceX(box, x + 1) != sx) ||
         (y > p.top && LetterboxSourceY(box, y - 1) != sy) || (y + 1 < p.bottom && LetterboxSourceY(box, y + 1) != sy);
}

}  // namespace

bool PresentReadBackAndCompare(SDL_Window* window, const Letterbox& box, bool exact, const Surface& expected,
                               ScreenMismatch& mismatch) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return false;
  }
  Display* display = info.info.x11.display;
  XImage* image = XGetImage(display, info.info.x11.window, 0, 0, static_cast<unsigned>(box.windowWidth),
                            static_cast<unsigned>(box.windowHeight), AllPlanes, ZPixmap);
  if (image == nullptr) return false;
  mismatch = ScreenMismatch{0, 0, 0, -1, -1, 0, 0};
  const WindowRect& p = box.picture;
  const bool direct = image->bits_per_pixel == 32 && image->byte_order == LSBFirst;
  for (int y = 0; y < box.windowHeight; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(image->data + static_cast<std::ptrdiff_t>(y) * image->bytes_per_line);
    const bool rowInside = y >= p.top && y < p.bottom;
    const std::uint32_t* from = rowInside ? expected.Row(LetterboxSourceY(box, y)) : nullptr;
    for (int x = 0; x < box.windowWidth; ++x) {
      const bool inside = rowInside && x >= p.left && x < p.right;
      if (inside && !exact && OnEdge(box, x, y)) continue;
      const std::uint32_t want = inside ? from[LetterboxSourceX(box, x)] & 0xFFFFFF : 0;
      const std::uint32_t shown =
          (direct ? row[x] : static_cast<std::uint32_t>(XGetPixel(image, x, y))) & 0xFFFFFF;
      if (shown == want) continue;
      if (mismatch.count++ == 0) {
        mismatch.windowX = x;
        mismatch.windowY = y;
        mismatch.logicalX = inside ? LetterboxSourceX(box, x) : -1;
        mismatch.logicalY = inside ? LetterboxSourceY(box, y) : -1;
        mismatch.shown = shown;
        mismatch.expected = want;
      }
    }
  }
  XDestroyImage(image);
  return true;
}
