// The check mode's read-back of the window from the X server: what the server shows is what a player
// sees. Read into one shared-memory image kept for the window's size
// (a plain XGetImage of 3 MB through the socket cost about 200 ms a frame on a busy machine).
// Ours first: Xlib's None would break the present's enum.
#include "tests/support/screen_readback.h"

#include "platform/screen/present_internal.h"
#include "platform/screen/window_internal.h"
// clang-format off
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include "platform/screen/x11_window_internal.h"
// clang-format on

namespace {

struct SharedImage {
  Display* display;
  XImage* image;
  XShmSegmentInfo segment;
};
SharedImage shared{};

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

}  // namespace

bool ScreenCompareShown(const Surface& expected, ScreenMismatch& mismatch) {
  SDL_Window* window = nullptr;
  Letterbox box{};
  if (WindowShowsNothing() || !expected.HasPixels() || !PresentShownWindow(window, box)) return false;
  const WindowRect& p = box.picture;
  if (expected.Width() != p.right - p.left || expected.Height() != p.bottom - p.top) return false;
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
  const bool direct = image->bits_per_pixel == 32 && image->byte_order == LSBFirst;
  for (int y = 0; y < box.windowHeight; ++y) {
    const auto* row =
        reinterpret_cast<const std::uint32_t*>(image->data + static_cast<std::ptrdiff_t>(y) * image->bytes_per_line);
    const bool rowInside = y >= p.top && y < p.bottom;
    const std::uint32_t* from = rowInside ? expected.Row(y - p.top) : nullptr;
    for (int x = 0; x < box.windowWidth; ++x) {
      const bool inside = rowInside && x >= p.left && x < p.right;
      const std::uint32_t want = inside ? from[x - p.left] & 0xFFFFFF : 0;
      const std::uint32_t shown = (direct ? row[x] : static_cast<std::uint32_t>(XGetPixel(image, x, y))) & 0xFFFFFF;
      if (shown == want) continue;
      if (mismatch.count++ == 0) {
        std::int32_t logicalX = x, logicalY = y;
        LetterboxToLogical(box, logicalX, logicalY);
        mismatch.windowX = x;
        mismatch.windowY = y;
        mismatch.logicalX = inside ? logicalX : -1;
        mismatch.logicalY = inside ? logicalY : -1;
        mismatch.shown = shown;
        mismatch.expected = want;
      }
    }
  }
  return true;
}

void ScreenReadBackStop() { DropImage(); }
