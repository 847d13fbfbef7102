// The window's own surface: on X11 a shared-memory image the server copies from, so a present is a
// few rows of memory writes and one request per changed rectangle. Scaling to a larger desktop is done
// here, only for the changed rectangles: a 1x frame through tables of which logical pixel each window
// pixel shows, a frame composed at a larger scale filtered (present_filter_internal.h).
#include <algorithm>
#include <cstring>

#include "platform/screen/letterbox_internal.h"
#include "platform/screen/present_filter_internal.h"
#include "platform/screen/present_internal.h"
#include "platform/screen/present_shm_internal.h"

namespace {

struct SurfaceWay {
  SDL_Window* window;
  Letterbox box;
  bool identity;                         // 1024 x 768 window: rows are copied as they are
  int sourceX[LetterboxMaxSide];         // picture column -> logical column
  int sourceY[LetterboxMaxSide];         // picture row -> logical row
  int firstX[ScreenWidth + 1];           // logical column -> first window column showing it
  int firstY[ScreenHeight + 1];          // logical row -> first window row showing it
  SDL_Rect rects[LetterboxMaxSide / 4];  // one request's rectangles
};

SurfaceWay way{};

// The 0x00RRGGBB layout our frames have, 32 bits a pixel.
bool Writable(const SDL_Surface* surface) {
  return surface->format->format == SDL_PIXELFORMAT_RGB888 || surface->format->format == SDL_PIXELFORMAT_ARGB8888;
}

bool Measure(const SDL_Surface* surface) {
  if (!LetterboxFor(surface->w, surface->h, way.box)) return false;
  const WindowRect& picture = way.box.picture;
  way.identity =
      picture.left == 0 && picture.top == 0 && picture.right == ScreenWidth && picture.bottom == ScreenHeight;
  for (int x = picture.left; x < picture.right; ++x) way.sourceX[x - picture.left] = LetterboxSourceX(way.box, x);
  for (int y = picture.top; y < picture.bottom; ++y) way.sourceY[y - picture.top] = LetterboxSourceY(way.box, y);
  // Tables are monotonic: the first window pixel of logical pixel i is where the source reaches i.
  int logical = 0;
  for (int x = picture.left; x < picture.right; ++x) {
    while (logical <= way.sourceX[x - picture.left]) way.firstX[logical++] = x;
  }
  while (logical <= ScreenWidth) way.firstX[logical++] = picture.right;
  logical = 0;
  for (int y = picture.top; y < picture.bottom; ++y) {
    while (logical <= way.sourceY[y - picture.top]) way.firstY[logical++] = y;
  }
  while (logical <= ScreenHeight) way.firstY[logical++] = picture.bottom;
  return true;
}

// The pixels the window is shown from: the own shared image when it could be had, else SDL's surface
// (the same one while the window keeps its size; a new one after a resize).
SDL_Surface* Target() {
  if (!PresentShmInUse()) return SDL_GetWindowSurface(way.window);
  int width = 0;
  int height = 0;
  SDL_GetWindowSizeInPixels(way.window, &width, &height);
  return PresentShmTarget(width, height);
}

void Send(SDL_Surface* target, const SDL_Rect* rects, int count) {
  if (!PresentShmInUse()) {
    if (rects == nullptr) {
      SDL_UpdateWindowSurface(way.window);
    } else {
      SDL_UpdateWindowSurfaceRects(way.window, rects, count);
    }
    return;
  }
  const SDL_Rect whole{0, 0, target->w, target->h};
  PresentShmSend(rects != nullptr ? rects : &whole, rects != nullptr ? count : 1);
}

bool OneTimes(const Surface& frame) { return frame.Width() == ScreenWidth && frame.Height() == ScreenHeight; }

// The letterbox's scale step, the one place a frame becomes window pixels: window pixels [left, right) x
// [top, bottom) of the picture, from the frame.
void Scale(SDL_Surface* target, const Surface& frame, int left, int top, int right, int bottom) {
  if (frame.Native() == target) return;  // drawn on the window's own pixels: nothing to copy
  const WindowRect& picture = way.box.picture;
  if (!OneTimes(frame)) {
    PresentFilterScale(target, way.box, frame, WindowRect{left, top, right, bottom});
    return;
  }
  auto* pixels = static_cast<std::uint8_t*>(target->pixels);
  const std::size_t bytes = static_cast<std::size_t>(right - left) * 4;
  int previousSource = -1;
  const std::uint32_t* previousRow = nullptr;
  for (int y = top; y < bottom; ++y) {
    auto* to = reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::size_t>(y) * target->pitch) + left;
    const int source = way.sourceY[y - picture.top];
    if (source == previousSource) {  // a logical row shown twice: the row above is already right
      std::memcpy(to, previousRow, bytes);
      continue;
    }
    const std::uint32_t* from = frame.Row(source);
    if (way.identity) {
      std::memcpy(to, from + left, bytes);
    } else {
      const int* columns = way.sourceX + (left - picture.left);
      for (int x = 0; x < right - left; ++x) to[x] = from[columns[x]];
    }
    previousSource = source;
    previousRow = to;
  }
}

void FillBars(SDL_Surface* target) {
  const WindowRect& p = way.box.picture;
  const int w = target->w;
  const int h = target->h;
  const SDL_Rect bars[4] = {{0, 0, w, p.top},
                            {0, p.bottom, w, h - p.bottom},
                            {0, p.top, p.left, p.bottom - p.top},
                            {p.right, p.top, w - p.right, p.bottom - p.top}};
  for (const SDL_Rect& bar : bars) {
    if (bar.w > 0 && bar.h > 0) SDL_FillRect(target, &bar, SDL_MapRGB(target->format, 0, 0, 0));
  }
}

}  // namespace

bool PresentSurfaceStart(SDL_Window* window) {
  // Asked before the surface is made, or the library quietly builds it out of a GL renderer.
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);  // over the environment too
  way.window = window;
  PresentShmStart(window);  // else SDL's surface
  SDL_Surface* surface = Target();
  if (surface == nullptr || !Writable(surface) || SDL_MUSTLOCK(surface) || !Measure(surface)) {
    PresentShmStop();
    way.window = nullptr;
    return false;
  }
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  Send(surface, nullptr, 0);
  return true;
}

Surface* PresentSurfaceLend(int width, int height) {
  if (way.window == nullptr || !way.identity || width != ScreenWidth || height != ScreenHeight) return nullptr;
  return PresentShmLend(width, height);
}

void PresentSurfaceForget(const Surface* frame) { PresentShmForget(frame); }

void PresentSurfaceStop() {
  PresentShmStop();
  way.window = nullptr;
  PresentFilterStop();
}

void PresentSurfaceToLogical(std::int32_t& x, std::int32_t& y) { LetterboxToLogical(way.box, x, y); }

void PresentSurfaceResized() {
  if (way.window == nullptr) return;
  SDL_Surface* target = Target();  // made anew at the new size
  if (target != nullptr && Writable(target)) Measure(target);
}

void PresentSurfaceShow(const Surface& frame, const SurfaceRect* changed, int count, bool whole) {
  if (way.window == nullptr) return;
  SDL_Surface* target = Target();
  if (target == nullptr || !Writable(target)) return;
  if (target->w != way.box.windowWidth || target->h != way.box.windowHeight) {
    if (!Measure(target)) return;
    whole = true;
  }
  if (whole) {
    FillBars(target);
    const WindowRect& p = way.box.picture;
    Scale(target, frame, p.left, p.top, p.right, p.bottom);
    Send(target, nullptr, 0);
    return;
  }
  constexpr int Capacity = static_cast<int>(sizeof way.rects / sizeof way.rects[0]);
  int n = 0;
  for (int i = 0; i < count && n < Capacity; ++i) {
    const SurfaceRect& r = changed[i];
    WindowRect reach{};
    if (OneTimes(frame)) {
      reach = WindowRect{way.firstX[r.left], way.firstY[r.top], way.firstX[r.right], way.firstY[r.bottom]};
    } else {
      reach = PresentFilterReach(way.box, r);
    }
    const int left = reach.left;
    const int top = reach.top;
    const int right = reach.right;
    const int bottom = reach.bottom;
    if (right <= left || bottom <= top) continue;
    Scale(target, frame, left, top, right, bottom);
    way.rects[n++] = SDL_Rect{left, top, right - left, bottom - top};
  }
  if (n > 0) Send(target, way.rects, n);
}

void PresentSurfaceShowInBands(const Surface& frame, const SurfaceRect& changed, ScreenBandDraw draw, void* context) {
  SDL_Surface* target = way.window == nullptr ? nullptr : Target();
  if (target == nullptr || !Writable(target) || target->w != way.box.windowWidth || target->h != way.box.windowHeight ||
      OneTimes(frame)) {
    draw(context, changed.top, changed.bottom);
    PresentSurfaceShow(frame, &changed, 1, false);
    return;
  }
  const WindowRect reach = PresentFilterReach(way.box, changed);
  // About 24 frame rows a band: the band's frame and background rows (220 kB each at 3x) stay in a
  // core's cache from the drawing to the filter.
  const int k = frame.Width() / ScreenWidth;
  const int bandRows = std::max(1, 24 / k);
  int done = reach.top;
  for (int top = changed.top; top < changed.bottom; top += bandRows) {
    const int bottom = std::min(top + bandRows, changed.bottom);
    draw(context, top, bottom);
    const int ready = bottom == changed.bottom
                          ? reach.bottom
                          : PresentFilterRowsReady(way.box, frame, LayoutAt(bottom, k), done, reach.bottom);
    if (ready > done && reach.right > reach.left) {
      PresentFilterScale(target, way.box, frame, WindowRect{reach.left, done, reach.right, ready});
    }
    done = std::max(done, ready);
  }
  if (reach.right <= reach.left || reach.bottom <= reach.top) return;
  SDL_Rect sentRect{reach.left, reach.top, reach.right - reach.left, reach.bottom - reach.top};
  Send(target, &sentRect, 1);
}

bool PresentSurfaceCompareShown(const Surface& expected, ScreenMismatch& mismatch) {
  if (way.window == nullptr) return false;
  return PresentReadBackAndCompare(way.window, way.box, true, expected, mismatch);
}
