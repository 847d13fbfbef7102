// A renderer with one streaming texture, where the driver has no window surface of its own: only the
// changed rectangles are uploaded, and every present draws the whole picture into the letterbox.
#include "platform/screen/letterbox_internal.h"
#include "platform/screen/present_internal.h"

namespace {

struct RendererWay {
  SDL_Window* window;
  SDL_Renderer* renderer;
  SDL_Texture* texture;
  int textureWidth;
  int textureHeight;
  Letterbox box;
};

RendererWay way{};

// The texture at the frame's size: 1x frames scaled by the nearest pixel as they always were, a frame
// composed at a larger scale filtered linearly by the renderer.
bool FitTexture(const Surface& frame) {
  if (way.texture != nullptr && way.textureWidth == frame.Width() && way.textureHeight == frame.Height()) return true;
  if (way.texture != nullptr) SDL_DestroyTexture(way.texture);
  way.texture = SDL_CreateTexture(way.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, frame.Width(),
                                  frame.Height());
  if (way.texture == nullptr) return false;
  way.textureWidth = frame.Width();
  way.textureHeight = frame.Height();
  const bool oneTimes = frame.Width() == ScreenWidth && frame.Height() == ScreenHeight;
  SDL_SetTextureScaleMode(way.texture, oneTimes ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  return true;
}

bool Measure() {
  int width = 0;
  int height = 0;
  return SDL_GetRendererOutputSize(way.renderer, &width, &height) == 0 && LetterboxFor(width, height, way.box);
}

}  // namespace

bool PresentRendererStart(SDL_Window* window) {
  // Nearest scaling keeps every pixel of the 1024 x 768 picture sharp on a larger desktop.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
#if defined(__SANITIZE_ADDRESS__)
  // Sanitizer builds (tests only) draw with the library's software renderer unless told otherwise: Mesa's
  // GL driver is unloaded before the leak check runs, so its own leaks cannot be suppressed by name.
  SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
#endif
  way.window = window;
  way.renderer = SDL_CreateRenderer(window, -1, 0);
  if (way.renderer != nullptr) {
    way.texture =
        SDL_CreateTexture(way.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, ScreenWidth, ScreenHeight);
    way.textureWidth = ScreenWidth;
    way.textureHeight = ScreenHeight;
  }
  if (way.texture == nullptr || !Measure()) {
    PresentRendererStop();
    return false;
  }
  SDL_SetRenderDrawColor(way.renderer, 0, 0, 0, 255);
  SDL_RenderClear(way.renderer);
  SDL_RenderPresent(way.renderer);
  return true;
}

void PresentRendererStop() {
  if (way.texture != nullptr) SDL_DestroyTexture(way.texture);
  if (way.renderer != nullptr) SDL_DestroyRenderer(way.renderer);
  way = RendererWay{};
}

void PresentRendererToLogical(std::int32_t& x, std::int32_t& y) { LetterboxToLogical(way.box, x, y); }

void PresentRendererResized() {
  if (way.renderer != nullptr) Measure();
}

void PresentRendererShow(const Surface& frame, const SurfaceRect* changed, int count, bool whole) {
  if (way.texture == nullptr) return;
  if (way.textureWidth != frame.Width() || way.textureHeight != frame.Height()) {
    if (!FitTexture(frame)) return;
    whole = true;
  }
  if (whole) {
    Measure();
    SDL_UpdateTexture(way.texture, nullptr, frame.Row(0), frame.Native()->pitch);
  } else {
    const int k = frame.Width() / ScreenWidth;  // the rectangles are logical
    for (int i = 0; i < count; ++i) {
      const SurfaceRect& r = changed[i];
      const SDL_Rect rect{r.left * k, r.top * k, (r.right - r.left) * k, (r.bottom - r.top) * k};
      SDL_UpdateTexture(way.texture, &rect, frame.Row(rect.y) + rect.x, frame.Native()->pitch);
    }
  }
  const WindowRect& p = way.box.picture;
  const SDL_Rect picture{p.left, p.top, p.right - p.left, p.bottom - p.top};
  SDL_RenderClear(way.renderer);  // the letterbox bars; the back buffer holds nothing after a present
  SDL_RenderCopy(way.renderer, way.texture, nullptr, &picture);
  SDL_RenderPresent(way.renderer);
}

bool PresentRendererCompareShown(const Surface& expected, ScreenMismatch& mismatch) {
  if (way.texture == nullptr) return false;
  const WindowRect& p = way.box.picture;
  const bool exact = p.right - p.left == ScreenWidth && p.bottom - p.top == ScreenHeight;
  return PresentReadBackAndCompare(way.window, way.box, exact, expected, mismatch);
}
