// The doors of the clock, the screen, the window, the message box and the pictures for tests
// (platform/test_doors.h); the music's is in music_fake_sink.cpp.
#include "platform/test_doors.h"

#include <SDL.h>
#include <png.h>

#include <vector>

#include "platform/screen/window_internal.h"
#include "platform/test_doors_internal.h"

// Calling it again while the clock is already virtual restarts the count at the new `start`.
void ClockUseVirtual(std::uint32_t start) {
  testDoors.clockVirtual = 1;
  testDoors.clockTicks = start;
}

void ClockUseReal() { testDoors.clockVirtual = 0; }

// With the real clock this does nothing. In virtual mode a count of 0xFFFFFFF0 advanced by 0x20
// becomes 0x10.
void ClockAdvance(std::uint32_t milliseconds) {
  if (testDoors.clockVirtual != 0) testDoors.clockTicks += milliseconds;  // unsigned: wraps like the real count
}

void ScreenSetPresentHook(void (*hook)(const Surface& frame)) { testDoors.presentHook = hook; }

// Only stored here, without a check: a window that is already open keeps its size, which is
// WindowResize's job.
void WindowMakeAtSize(std::int32_t width, std::int32_t height) {
  testDoors.windowWidth = width;
  testDoors.windowHeight = height;
}

// Acts on the open window at once and leaves the size kept by WindowMakeAtSize as it was. A zero
// or negative side is refused before the window is asked.
bool WindowResize(std::int32_t width, std::int32_t height) {
  if (!WindowIsOpen() || width <= 0 || height <= 0) return false;
  return WindowSetSizeInPixels(width, height);
}

void WindowSetClosingHook(void (*hook)()) { testDoors.closingHook = hook; }

// The three hooks are replaced together, so a null for one removes it even when the others are
// set.
void FrameSetCheck(Surface* (*whole)(const Surface& like), void (*composed)(const Surface& partly),
                   void (*shown)()) {
  testDoors.frameWhole = whole;
  testDoors.frameComposed = composed;
  testDoors.frameShown = shown;
}

void ScreenSetTouchedFilter(int (*filter)(SurfaceRect* rects, int count, int capacity)) {
  testDoors.touchedFilter = filter;
}

void WindowInjectMessage(const Message& message) { WindowQueueMessage(message); }

void MessageBoxSetHook(void (*hook)(const char* title, const char* text)) { testDoors.messageBoxHook = hook; }

void MessageBoxSetShownHook(void (*hook)(const MessageBoxShown& shown)) { testDoors.messageBoxShownHook = hook; }

void MessageBoxAnswerAtOnce(std::int32_t flag) { testDoors.messageBoxAtOnce = flag != 0 ? 1 : 0; }

void BitmapFailConversions(std::int32_t flag) { testDoors.failConversions = flag != 0 ? 1 : 0; }

void SurfaceFill(Surface& target, std::uint32_t color) {
  if (!target.HasPixels()) return;
  // The null rectangle means the whole surface; the mask drops the top byte, so 0xFF112233 fills
  // with 0x112233.
  SDL_FillRect(target.Native(), nullptr, color & 0xFFFFFF);
  target.MarkChanged();
}

bool SurfaceSaveBitmap(const Surface& surface, const char* file) {
  if (!surface.HasPixels()) return false;
  // Converts into a separate copy, so the surface keeps its own format; the copy is freed whether
  // or not the save succeeds.
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(surface.Native(), SDL_PIXELFORMAT_BGR24, 0);
  if (rgb == nullptr) return false;
  const bool saved = SDL_SaveBMP(rgb, file) == 0;
  SDL_FreeSurface(rgb);
  return saved;
}

bool SurfaceSavePng(const Surface& surface, const char* file) {
  if (!surface.HasPixels()) return false;
  // Three bytes a pixel with no padding between rows; the cast comes first so that the product is
  // computed in size_t, not int.
  std::vector<unsigned char> rgb(static_cast<std::size_t>(surface.Width()) * surface.Height() * 3);
  for (int y = 0; y < surface.Height(); ++y)
    for (int x = 0; x < surface.Width(); ++x) {
      const std::uint32_t p = surface.Pixel(x, y);
      // For a width of 640, the pixel at x = 2, y = 1 starts at byte (640 + 2) * 3 = 1926.
      unsigned char* at = rgb.data() + (static_cast<std::size_t>(y) * surface.Width() + x) * 3;
      at[0] = static_cast<unsigned char>(p >> 16);
      at[1] = static_cast<unsigned char>(p >> 8);
      at[2] = static_cast<unsigned char>(p);
    }
  // libpng needs the structure zeroed, with its version set, before the write call.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(surface.Width());
  image.height = static_cast<png_uint_32>(surface.Height());
  image.format = PNG_FORMAT_RGB;
  // A row stride of 0 tells libpng that the rows are tightly packed, as the buffer above is.
  const bool saved = png_image_write_to_file(&image, file, 0, rgb.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return saved;
}

bool SurfaceBlitScaledByLibrary(Surface& target, SurfaceRect destination, const Surface& source,
                                SurfaceRect sourceRect) {
  // The same refusals as our own blits.
  if (!SurfaceWritable(target) || !source.HasPixels()) return false;
  if (!SurfaceRectInside(destination, target.Width(), target.Height())) return false;
  // SDL takes a width and height where SurfaceRect holds edges: left 10 and right 74 give a width
  // of 64.
  SDL_Rect from{sourceRect.left, sourceRect.top, sourceRect.right - sourceRect.left,
                sourceRect.bottom - sourceRect.top};
  SDL_Rect to{destination.left, destination.top, destination.right - destination.left,
              destination.bottom - destination.top};
  // Marked before the blit, so the target counts as changed even when SDL reports failure.
  target.MarkChanged();
  return SDL_BlitScaled(source.Native(), &from, target.Native(), &to) == 0;
}
