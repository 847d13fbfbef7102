// The window's own surface, the one way a frame is shown: SDL keeps it in memory of its own (on X11 an
// image shared with the server), the back buffer is a view over its picture area, and a present sends
// the changed rectangles mapped to window pixels by the letterbox's rule.
#include <algorithm>
#include <cstdio>

#include "platform/screen/present_internal.h"
#include "platform/screen/window_internal.h"
#include "platform/seam.h"
#include "platform/system/verbose.h"

namespace {

constexpr int RectCapacity = 128;  // a frame's rectangles: at most 100 cells, two marks, four numbers, the zoom

struct PresentState {
  SDL_Window* window;
  SDL_Surface* surface;  // the window's surface as had last
  bool stale;        // the window changed size: surface is not to be written or sent until had again
  bool resizeTaken;  // the screen still has to hear of the resize
  bool whole;
  SDL_Rect rects[RectCapacity];
};

PresentState state{};

// The 0x00RRGGBB layout our frames have, 32 bits a pixel, written directly.
bool Writable(const SDL_Surface* surface) {
  return surface != nullptr && SDL_MUSTLOCK(surface) == 0 &&
         (surface->format->format == SDL_PIXELFORMAT_RGB888 || surface->format->format == SDL_PIXELFORMAT_ARGB8888);
}

// Has the window's surface again (the old one is freed by the library) and measures its letterbox.
bool Take() {
  SDL_Surface* surface = SDL_GetWindowSurface(state.window);
  state.stale = false;
  if (!Writable(surface)) {
    // A window made larger than the memory for its pixels: said, and nothing is drawn until it is resized.
    int width = 0, height = 0;
    SDL_GetWindowSizeInPixels(state.window, &width, &height);
    std::fprintf(stderr, "tessaly: the window's pixels at %d x %d cannot be had (%s); it shows nothing at that size\n",
                 width, height, surface == nullptr ? SDL_GetError() : "an unknown pixel format");
    state.surface = nullptr;
    LetterboxMeasure(0, 0);
    return false;
  }
  state.surface = surface;
  LetterboxMeasure(surface->w, surface->h);
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  state.whole = true;
  return true;
}

SDL_Rect WindowRectOf(const Letterbox& b, const SurfaceRect& r) {
  const int left = static_cast<int>(ScreenScaleEdge(b.scale, std::clamp(r.left, 0, ScreenWidth)));
  const int top = static_cast<int>(ScreenScaleEdge(b.scale, std::clamp(r.top, 0, ScreenHeight)));
  const int right = static_cast<int>(ScreenScaleEdge(b.scale, std::clamp(r.right, 0, ScreenWidth)));
  const int bottom = static_cast<int>(ScreenScaleEdge(b.scale, std::clamp(r.bottom, 0, ScreenHeight)));
  return SDL_Rect{b.picture.left + left, b.picture.top + top, right - left, bottom - top};
}

}  // namespace

bool PresentStart(SDL_Window* window) {
  PresentStop();
  // Drivers whose window surface is memory of their own (X11: shared memory with the server): asked before
  // the surface is made, or the library quietly builds it out of a GL renderer. Elsewhere (SDL 2's native
  // Wayland) the library has no surface but one made of a renderer, which it then makes.
  const VideoDriver driver = WindowVideoDriver();
  if (driver == VideoDriver::X11 || driver == VideoDriver::Dummy || driver == VideoDriver::Offscreen) {
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);  // over the environment too
  }
  state.window = window;
  if (!Take()) {
    state = PresentState{};
    return false;
  }
  SDL_UpdateWindowSurface(window);
  Letterbox box{};
  LetterboxCurrent(box);
  VerboseSay("presenting through the window surface (%s), drawn at %d x %d, changed rectangles only",
             SDL_GetCurrentVideoDriver(), box.picture.right - box.picture.left, box.picture.bottom - box.picture.top);
  return true;
}

void PresentStop() {
  SeamWindowClosing();
  state = PresentState{};
  LetterboxForget();
}

bool PresentStarted() { return state.window != nullptr; }

void PresentRequestWhole() { state.whole = true; }

void PresentResized() {
  if (state.window == nullptr) return;
  state.stale = true;
  state.resizeTaken = true;
  state.whole = true;
}

bool PresentTakeResize() {
  const bool resized = state.resizeTaken;
  state.resizeTaken = false;
  return resized;
}

bool PresentTakeWholeRequest() {
  const bool whole = state.whole;
  state.whole = false;
  return whole;
}

Surface* PresentBackBuffer(ScreenScale& scale) {
  if (state.window == nullptr) return nullptr;
  if (state.stale && !Take()) return nullptr;
  Letterbox box{};
  if (state.surface == nullptr || !LetterboxCurrent(box)) return nullptr;
  const WindowRect& p = box.picture;
  auto* pixels = static_cast<std::uint8_t*>(state.surface->pixels) +
                 static_cast<std::ptrdiff_t>(p.top) * state.surface->pitch + static_cast<std::ptrdiff_t>(p.left) * 4;
  SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(pixels, p.right - p.left, p.bottom - p.top, 32,
                                                         state.surface->pitch, state.surface->format->format);
  if (view == nullptr) return nullptr;
  Surface* frame = new Surface(view);
  SDL_FreeSurface(view);  // the frame holds the one reference left
  scale = box.scale;
  return frame;
}

void PresentShow(const Surface& frame, const SurfaceRect* changed, int count, bool whole) {
  // The frame is the surface's own picture area; another (a test's) is not ours to send.
  Letterbox box{};
  if (state.window == nullptr || state.stale || state.surface == nullptr || !frame.HasPixels()) return;
  if (!LetterboxCurrent(box)) return;
  const WindowRect& p = box.picture;
  if (frame.Width() != p.right - p.left || frame.Height() != p.bottom - p.top) return;
  if (whole) {
    SDL_UpdateWindowSurface(state.window);
    return;
  }
  int n = 0;
  for (int i = 0; i < count && n < RectCapacity; ++i) {
    const SDL_Rect r = WindowRectOf(box, changed[i]);
    if (r.w > 0 && r.h > 0) state.rects[n++] = r;
  }
  if (n > 0) SDL_UpdateWindowSurfaceRects(state.window, state.rects, n);
}

bool PresentShownWindow(SDL_Window*& window, Letterbox& box) {
  if (state.window == nullptr || state.stale || !LetterboxCurrent(box)) return false;
  window = state.window;
  return true;
}
