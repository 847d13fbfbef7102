#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include "game/screen_layout.h"
#include "platform/screen/present_shm_internal.h"
#include "platform/screen/surface.h"
#include "platform/screen/x11_window_internal.h"
#include "platform/test_doors_internal.h"

namespace {

struct ShmWay {
  Display* display;  // SDL's
  Window window;
  Visual* visual;
  int depth;
  int completion;  // the completion event's type
  GC gc;
  XImage* image;
  XShmSegmentInfo segment;
  SDL_Surface* surface;  // over the image's pixels
  unsigned long sent;    // the last put's request number; 0: none waits
  Surface* lent;         // the back buffer drawn straight on the image's pixels, if any
};

ShmWay way{};

int refused = 0;
int Refuse(Display*, XErrorEvent*) {
  refused = 1;
  return 0;
}

void DropImage() {
  if (way.image == nullptr) return;
  if (way.sent != 0) XSync(way.display, False);  // the server may still read the memory
  way.sent = 0;
  // The back buffer drawn on the image keeps its frame in memory of its own (a resize, the end).
  if (way.lent != nullptr) way.lent->TakeOwnPixels();
  way.lent = nullptr;
  SDL_FreeSurface(way.surface);
  way.surface = nullptr;
  XShmDetach(way.display, &way.segment);
  XSync(way.display, False);
  way.image->data = nullptr;  // the memory is the segment's, not Xlib's
  XDestroyImage(way.image);
  way.image = nullptr;
  shmdt(way.segment.shmaddr);
  way.segment = XShmSegmentInfo{};
}

bool MakeImage(int width, int height) {
  DropImage();
  if (width <= 0 || height <= 0) return false;
  XImage* image = XShmCreateImage(way.display, way.visual, static_cast<unsigned>(way.depth), ZPixmap, nullptr,
                                  &way.segment, static_cast<unsigned>(width), static_cast<unsigned>(height));
  if (image == nullptr) return false;
  if (image->bits_per_pixel != 32) {
    XDestroyImage(image);
    return false;
  }
  const std::size_t bytes = static_cast<std::size_t>(image->bytes_per_line) * static_cast<std::size_t>(height);
  way.segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  void* memory = way.segment.shmid >= 0 ? shmat(way.segment.shmid, nullptr, 0) : reinterpret_cast<void*>(-1);
  if (memory == reinterpret_cast<void*>(-1)) {
    if (way.segment.shmid >= 0) shmctl(way.segment.shmid, IPC_RMID, nullptr);
    XDestroyImage(image);
    return false;
  }
  way.segment.shmaddr = image->data = static_cast<char*>(memory);
  way.segment.readOnly = False;
  const int shmid = way.segment.shmid;
  if (testDoors.sharedImage == 2) way.segment.shmid = -1;  // a segment that does not exist
  // A refused attach (a server on another machine, say) is a protocol error, which would end the game:
  // it is caught here alone, and SDL's way is taken.
  XSync(way.display, False);
  refused = 0;
  int (*before)(Display*, XErrorEvent*) = XSetErrorHandler(Refuse);
  const Bool attached = XShmAttach(way.display, &way.segment);
  XSync(way.display, False);
  XSetErrorHandler(before);
  way.segment.shmid = shmid;
  shmctl(shmid, IPC_RMID, nullptr);  // gone with the last detach, even after a crash
  if (attached == False || refused != 0) {
    image->data = nullptr;
    XDestroyImage(image);
    shmdt(memory);
    way.segment = XShmSegmentInfo{};
    return false;
  }
  way.image = image;
  way.surface = SDL_CreateRGBSurfaceWithFormatFrom(memory, width, height, 32, image->bytes_per_line,
                                                   SDL_PIXELFORMAT_RGB888);
  if (way.surface == nullptr) {
    DropImage();
    return false;
  }
  return true;
}

// True once the server has taken every request up to `request`: its completion event (or any later
// answer) was read.
bool Processed(unsigned long request) { return LastKnownRequestProcessed(way.display) >= request; }

}  // namespace

bool PresentShmStart(SDL_Window* window) {
  PresentShmStop();
  if (testDoors.sharedImage == 1) return false;
  // Only a window that shows the frame as it is, whose back buffer is then drawn on the image itself.
  // Elsewhere the frame is scaled into the window's pixels either way and SDL's surface does the same
  // work (a 3840 x 2160 zoom frame measured no cheaper through ours, bench_scale interleaved).
  int width = 0;
  int height = 0;
  SDL_GetWindowSizeInPixels(window, &width, &height);
  if (width != ScreenWidth || height != ScreenHeight) return false;
  Display* display = nullptr;
  ::Window xWindow = 0;
  XWindowAttributes attributes{};
  if (!X11WindowOf(window, display, xWindow) || XShmQueryExtension(display) == False ||
      XGetWindowAttributes(display, xWindow, &attributes) == 0) {
    return false;
  }
  const Visual* visual = attributes.visual;
  // SDL may give its window a DirectColor visual (for gamma ramps, an identity map unless changed): its
  // pixels are laid out as TrueColor ones, and SDL's own surface writes them so too.
  if ((attributes.depth != 24 && attributes.depth != 32) || visual == nullptr ||
      (visual->c_class != TrueColor && visual->c_class != DirectColor) ||
      visual->red_mask != 0xFF0000 || visual->green_mask != 0xFF00 || visual->blue_mask != 0xFF) {
    return false;
  }
  way.display = display;
  way.window = xWindow;
  way.visual = attributes.visual;
  way.depth = attributes.depth;
  way.completion = XShmGetEventBase(display) + ShmCompletion;
  way.gc = XCreateGC(display, way.window, 0, nullptr);
  if (way.gc == nullptr || !MakeImage(width, height)) {
    PresentShmStop();
    return false;
  }
  return true;
}

void PresentShmStop() {
  if (way.display == nullptr) return;
  DropImage();
  if (way.gc != nullptr) XFreeGC(way.display, way.gc);
  way = ShmWay{};
}

bool PresentShmInUse() { return way.image != nullptr; }

Surface* PresentShmLend(int width, int height) {
  if (way.image == nullptr || way.lent != nullptr || way.surface->w != width || way.surface->h != height) {
    return nullptr;
  }
  way.lent = new Surface(way.surface);
  return way.lent;
}

void PresentShmForget(const Surface* surface) {
  if (surface != nullptr && surface == way.lent) way.lent = nullptr;
}

SDL_Surface* PresentShmTarget(int width, int height) {
  if (way.image == nullptr) return nullptr;
  if ((way.surface->w != width || way.surface->h != height) && !MakeImage(width, height)) return nullptr;
  if (way.sent != 0 && !Processed(way.sent)) {
    // Not yet read: what the connection holds is read once, and only then is the server asked.
    XEventsQueued(way.display, QueuedAfterReading);
    if (!Processed(way.sent)) XSync(way.display, False);
  }
  way.sent = 0;
  return way.surface;
}

void PresentShmSend(const SDL_Rect* rects, int count) {
  if (way.image == nullptr || count <= 0) return;
  for (int i = 0; i < count; ++i) {
    const SDL_Rect& r = rects[i];
    // Only the last put asks for a completion: one event a present.
    XShmPutImage(way.display, way.window, way.gc, way.image, r.x, r.y, r.x, r.y, static_cast<unsigned>(r.w),
                 static_cast<unsigned>(r.h), i + 1 == count ? True : False);
  }
  way.sent = NextRequest(way.display) - 1;
  XFlush(way.display);
  // The next frame is drawn on the image itself as soon as this returns: the server reads it first.
  if (way.lent != nullptr) PresentShmTarget(way.surface->w, way.surface->h);
}

bool PresentShmOtherEventsQueued(Display* display) {
  // Neither call reads the connection while the queue holds something.
  while (XEventsQueued(display, QueuedAlready) > 0) {
    if (display != way.display || way.image == nullptr) return true;
    XEvent event;
    XPeekEvent(display, &event);
    if (event.type != way.completion) return true;
    XNextEvent(display, &event);
  }
  return false;
}
