// The check mode's read-back of the window from the X server: what the server shows is what a player
// sees, whichever way the frame went out. Read into one shared-memory image kept for the window's size
// (a plain XGetImage of 3 MB through the socket cost about 200 ms a frame on a busy machine).
// Ours first: Xlib's None would break the present's enum.
#include "platform/screen/present_filter_internal.h"
#include "platform/screen/present_internal.h"
// clang-format off
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include "platform/screen/x11_window_internal.h"
// clang-format on

namespace {

// Per window column (row) of the picture: the logical one it shows, and whether its centre lies exactly
// between two logical pixels. Worked out once per read-back, not per pixel.
struct Tables {
  int source[LetterboxMaxSide];
  std::uint8_t tie[LetterboxMaxSide];
};
Tables columns;
Tables rows;

struct SharedImage {
  Display* display;
  XImage* image;
  XShmSegmentInfo segment;
};
SharedImage shared{};

// A frame composed at k above 1: the window it should show, filtered as the present filters, for the
// check mode alone (made once per window size). The window surface's present runs the same filter, so
// it must match exactly; a renderer filters with its own weights and sampling positions, within
// FilteredTolerance (measured: 9 at most over a whole game on the tests' patterned background at 2x).
SDL_Surface* filtered = nullptr;
constexpr int FilteredTolerance = 12;

SDL_Surface* FilteredFor(const Letterbox& box, const Surface& expected) {
  if (filtered != nullptr && (filtered->w != box.windowWidth || filtered->h != box.windowHeight)) {
    SDL_FreeSurface(filtered);
    filtered = nullptr;
  }
  if (filtered == nullptr) {
    filtered = SDL_CreateRGBSurfaceWithFormat(0, box.windowWidth, box.windowHeight, 32, SDL_PIXELFORMAT_RGB888);
  }
  if (filtered == nullptr) return nullptr;
  SDL_FillRect(filtered, nullptr, 0);
  PresentFilterScale(filtered, box, expected, box.picture);
  return filtered;
}

bool Near(std::uint32_t a, std::uint32_t b, int tolerance) {
  for (int shift = 0; shift < 24; shift += 8) {
    const int d = static_cast<int>((a >> shift) & 255u) - static_cast<int>((b >> shift) & 255u);
    if (d > tolerance || d < -tolerance) return false;
  }
  return true;
}

void DropImage() {
  if (shared.image == nullptr) return;
  XShmDetach(shared.display, &shared.segment);
  shmdt(shared.segment.shmaddr);
  shared.image->data = nullptr;  // the segment's, not the library's to free
  XDestroyImage(shared.image);
  shared = SharedImage{};
}

// The image for a window of this size on this connection, made when the size or the connection changed.
XImage* ImageFor(Display* display, int width, int height) {
  if (shared.image != nullptr && shared.display == display && shared.image->width == width &&
      shared.image->height == height) {
    return shared.image;
  }
  DropImage();
  if (XShmQueryExtension(display) == 0) return nullptr;
  const int screen = DefaultScreen(display);
  XImage* image =
      XShmCreateImage(display, DefaultVisual(display, screen), static_cast<unsigned>(DefaultDepth(display, screen)),
                      ZPixmap, nullptr, &shared.segment, static_cast<unsigned>(width), static_cast<unsigned>(height));
  if (image == nullptr) return nullptr;
  shared.segment.shmid =
      shmget(IPC_PRIVATE, static_cast<std::size_t>(image->bytes_per_line) * height, IPC_CREAT | 0600);
  if (shared.segment.shmid < 0) {
    XDestroyImage(image);
    return nullptr;
  }
  shared.segment.shmaddr = image->data = static_cast<char*>(shmat(shared.segment.shmid, nullptr, 0));
  shared.segment.readOnly = False;
  const bool attached =
      shared.segment.shmaddr != reinterpret_cast<char*>(-1) && XShmAttach(display, &shared.segment) != 0;
  XSync(display, False);
  shmctl(shared.segment.shmid, IPC_RMID, nullptr);  // gone once both sides let go
  if (!attached) {
    if (shared.segment.shmaddr != reinterpret_cast<char*>(-1)) shmdt(shared.segment.shmaddr);
    image->data = nullptr;
    XDestroyImage(image);
    shared = SharedImage{};
    return nullptr;
  }
  shared.display = display;
  shared.image = image;
  return image;
}

void Measure(Tables& tables, int first, int end, int (*sourceOf)(const Letterbox&, int),
             bool (*onTie)(const Letterbox&, int), const Letterbox& box) {
  for (int i = first; i < end; ++i) {
    tables.source[i] = sourceOf(box, i);
    tables.tie[i] = onTie(box, i) ? 1 : 0;
  }
}

}  // namespace

bool PresentReadBackAndCompare(SDL_Window* window, const Letterbox& box, bool exact, const Surface& expected,
                               ScreenMismatch& mismatch) {
  Display* display = nullptr;
  ::Window xWindow = 0;
  if (!X11WindowOf(window, display, xWindow)) return false;
  // An image of a window that is not viewable is a protocol error, which would end the process.
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display, xWindow, &attributes) == 0 || attributes.map_state != IsViewable) {
    return false;
  }
  XImage* image = ImageFor(display, box.windowWidth, box.windowHeight);
  if (image == nullptr || XShmGetImage(display, xWindow, image, 0, 0, AllPlanes) == 0) return false;
  mismatch = ScreenMismatch{0, 0, 0, -1, -1, 0, 0};
  const WindowRect& p = box.picture;
  if (expected.Width() != ScreenWidth) {
    const SDL_Surface* want = FilteredFor(box, expected);
    if (want == nullptr) return false;
    const int tolerance = exact ? 0 : FilteredTolerance;
    for (int y = 0; y < box.windowHeight; ++y) {
      const auto* row =
          reinterpret_cast<const std::uint32_t*>(image->data + static_cast<std::ptrdiff_t>(y) * image->bytes_per_line);
      const auto* wanted = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(want->pixels) +
                                                                  static_cast<std::ptrdiff_t>(y) * want->pitch);
      for (int x = 0; x < box.windowWidth; ++x) {
        const bool direct = image->bits_per_pixel == 32 && image->byte_order == LSBFirst;
        const std::uint32_t shown = (direct ? row[x] : static_cast<std::uint32_t>(XGetPixel(image, x, y))) & 0xFFFFFF;
        if (Near(shown, wanted[x] & 0xFFFFFF, tolerance)) continue;
        if (mismatch.count++ == 0) {
          const bool inside = x >= p.left && x < p.right && y >= p.top && y < p.bottom;
          mismatch.windowX = x;
          mismatch.windowY = y;
          mismatch.logicalX = inside ? LetterboxSourceX(box, x) : -1;
          mismatch.logicalY = inside ? LetterboxSourceY(box, y) : -1;
          mismatch.shown = shown;
          mismatch.expected = wanted[x] & 0xFFFFFF;
        }
      }
    }
    return true;
  }
  Measure(columns, p.left, p.right, LetterboxSourceX, LetterboxOnTieX, box);
  Measure(rows, p.top, p.bottom, LetterboxSourceY, LetterboxOnTieY, box);
  const bool direct = image->bits_per_pixel == 32 && image->byte_order == LSBFirst;
  for (int y = 0; y < box.windowHeight; ++y) {
    const auto* row =
        reinterpret_cast<const std::uint32_t*>(image->data + static_cast<std::ptrdiff_t>(y) * image->bytes_per_line);
    const bool rowInside = y >= p.top && y < p.bottom;
    const std::uint32_t* from = rowInside ? expected.Row(rows.source[y]) : nullptr;
    for (int x = 0; x < box.windowWidth; ++x) {
      const bool inside = rowInside && x >= p.left && x < p.right;
      if (inside && !exact && (columns.tie[x] != 0 || rows.tie[y] != 0)) continue;
      const std::uint32_t want = inside ? from[columns.source[x]] & 0xFFFFFF : 0;
      const std::uint32_t shown = (direct ? row[x] : static_cast<std::uint32_t>(XGetPixel(image, x, y))) & 0xFFFFFF;
      if (shown == want) continue;
      if (mismatch.count++ == 0) {
        mismatch.windowX = x;
        mismatch.windowY = y;
        mismatch.logicalX = inside ? columns.source[x] : -1;
        mismatch.logicalY = inside ? rows.source[y] : -1;
        mismatch.shown = shown;
        mismatch.expected = want;
      }
    }
  }
  return true;
}

void PresentReadBackStop() {
  DropImage();
  if (filtered != nullptr) SDL_FreeSurface(filtered);
  filtered = nullptr;
}
