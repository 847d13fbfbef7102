/*
 * Keeps pictures as 32-bit pixel blocks in memory and copies rectangles between them, at their own
 * size or scaled. A bitmap file is loaded into a Bitmap, converted once into a Surface, and then
 * drawn from by the blits. The copies refuse a rectangle that does not fit rather than clip it,
 * and refuse a target whose pixel access is still open, so EndAccess must come before drawing onto
 * it.
 */
#include "platform/surface.h"

#include <SDL.h>

#include <cstring>

// The surfaces' format: 32 bits, 0x00RRGGBB; the top byte is never looked at.
static constexpr Uint32 SurfaceFormat = SDL_PIXELFORMAT_RGB888;

// A size of zero or less and a failed allocation end alike: no pixels and a size of 0 by 0, which
// callers find through HasPixels. Otherwise the surface starts out black.
Surface::Surface(int width_, int height_, std::int32_t keyed_)
    : native(nullptr), width(width_), height(height_), keyed(keyed_ != 0 ? 1 : 0), accessOpen(0) {
  if (width > 0 && height > 0) native = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SurfaceFormat);
  if (native == nullptr) {
    width = 0;
    height = 0;
    return;
  }
  // The library's key serves only the benchmark's comparison; our own blits test the pixels themselves.
  if (keyed != 0) SDL_SetColorKey(native, SDL_TRUE, SurfaceColorKey);
  SDL_FillRect(native, nullptr, 0);
}

// Also runs for a surface without pixels: SDL ignores a null pointer here.
Surface::~Surface() { SDL_FreeSurface(native); }

// Steps by the pitch in bytes, since a row may be padded beyond width * 4. Neither y nor the
// presence of pixels is checked, so callers establish both first.
std::uint32_t* Surface::Row(int y) {
  return reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(native->pixels) + static_cast<std::ptrdiff_t>(y) * native->pitch);
}

const std::uint32_t* Surface::Row(int y) const {
  return reinterpret_cast<const std::uint32_t*>(static_cast<const Uint8*>(native->pixels) +
                                                static_cast<std::ptrdiff_t>(y) * native->pitch);
}

// Access does not nest: a second call before EndAccess returns false and leaves the first one
// open. The flag locks nothing in the library; it is what Writable looks at to hold off the
// copies.
bool Surface::BeginAccess() {
  if (native == nullptr || accessOpen != 0) return false;
  accessOpen = 1;
  return true;
}

void Surface::EndAccess() { accessOpen = 0; }

// Holds a loaded picture in the file's own pixel format and owns it until BitmapFree.
class Bitmap {
 public:
  SDL_Surface* picture;
};

namespace {

// While set, BitmapConvert returns null before allocating anything, so a caller's failure path can
// be run at will.
std::int32_t failConversions = 0;

bool Writable(const Surface& target) { return target.HasPixels() && target.IsAccessOpen() == 0; }

// Empty and reversed rectangles fail too. Once this holds, the sides are at least 1 and no larger
// than the surface, so the subtractions cannot overflow and the scaling never divides by zero.
bool Inside(SurfaceRect r, int width, int height) {
  return r.left < r.right && r.top < r.bottom && r.left >= 0 && r.top >= 0 && r.right <= width && r.bottom <= height;
}

}  // namespace

Bitmap* BitmapLoad(const char* file) {
  SDL_Surface* picture = SDL_LoadBMP(file);
  if (picture == nullptr) return nullptr;
  Bitmap* bitmap = new Bitmap{picture};
  return bitmap;
}

void BitmapFree(Bitmap* bitmap) {
  if (bitmap == nullptr) return;
  SDL_FreeSurface(bitmap->picture);
  delete bitmap;
}

int BitmapWidth(const Bitmap& bitmap) { return bitmap.picture->w; }
int BitmapHeight(const Bitmap& bitmap) { return bitmap.picture->h; }

// The caller owns the returned surface, and the bitmap stays loaded, to be freed separately. The
// result is not keyed, so blits from it copy the key colour like any other.
Surface* BitmapConvert(const Bitmap& bitmap) {
  if (failConversions != 0) return nullptr;
  Surface* converted = new Surface(bitmap.picture->w, bitmap.picture->h, 0);
  // A copy, not a mix: a 32-bit file's alpha channel must not blend the picture into black.
  SDL_SetSurfaceBlendMode(bitmap.picture, SDL_BLENDMODE_NONE);
  if (!converted->HasPixels() || SDL_BlitSurface(bitmap.picture, nullptr, converted->Native(), nullptr) != 0) {
    delete converted;
    return nullptr;
  }
  return converted;
}

void BitmapFailConversions(std::int32_t flag) { failConversions = flag != 0 ? 1 : 0; }

bool SurfaceSaveBitmap(const Surface& surface, const char* file) {
  if (!surface.HasPixels()) return false;
  // Three bytes a pixel leave the unused top byte out of the file. The conversion is a temporary
  // copy; the surface itself is untouched.
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(surface.Native(), SDL_PIXELFORMAT_BGR24, 0);
  if (rgb == nullptr) return false;
  const bool saved = SDL_SaveBMP(rgb, file) == 0;
  SDL_FreeSurface(rgb);
  return saved;
}

void SurfaceFill(Surface& target, std::uint32_t color) {
  if (target.HasPixels()) SDL_FillRect(target.Native(), nullptr, color & 0xFFFFFF);
}

bool SurfaceCopyFrom(Surface& target, const Surface& source, int sourceX, int sourceY) {
  if (!Writable(target) || !source.HasPixels() || sourceX < 0 || sourceY < 0) return false;
  const int width = SDL_min(target.Width(), source.Width() - sourceX);
  const int height = SDL_min(target.Height(), source.Height() - sourceY);
  for (int y = 0; y < height; ++y) {
    std::memcpy(target.Row(y), source.Row(sourceY + y) + sourceX, static_cast<std::size_t>(width) * 4);
  }
  return true;
}

// Own keyed nearest-neighbour loop: SDL_BlitScaled with a key measured about 14 ms for 100 gems here,
// which alone would break the 25 ms frame; this loop takes well under a millisecond for the same.
bool SurfaceBlitScaled(Surface& target, SurfaceRect destination, const Surface& source, SurfaceRect sourceRect) {
  if (!Writable(target) || !source.HasPixels()) return false;
  if (!Inside(destination, target.Width(), target.Height())) return false;
  if (!Inside(sourceRect, source.Width(), source.Height())) return false;
  const int dw = destination.right - destination.left;
  const int dh = destination.bottom - destination.top;
  const int sw = sourceRect.right - sourceRect.left;
  const int sh = sourceRect.bottom - sourceRect.top;
  // Equal sizes need no stepping, and unkeyed rows can then be copied whole.
  if (dw == sw && dh == sh) return SurfaceBlitAt(target, destination.left, destination.top, source, sourceRect);
  // Destination pixel d takes source pixel floor((2d + 1) * s / 2d'), the one under its centre; stepped
  // as a whole part and a remainder so that no division runs per pixel.
  const int xDen = 2 * dw;
  // From 3 source pixels to 5, xDen is 10, the start is 0 remainder 3 and the step 0 remainder 6.
  // The sum runs 3, 9, 15, 21, 27 tenths, which picks source pixels 0, 0, 1, 2, 2. The last pick
  // stays below sw, so the loop never reads past the rectangle.
  const int xWhole = (2 * sw) / xDen;
  const int xPart = (2 * sw) % xDen;
  const int xStartWhole = sw / xDen;
  const int xStartPart = sw % xDen;
  const bool keyed = source.IsKeyed() != 0;
  for (int y = 0; y < dh; ++y) {
    const int sy = sourceRect.top + static_cast<int>((static_cast<std::int64_t>(2 * y + 1) * sh) / (2 * dh));
    const std::uint32_t* from = source.Row(sy) + sourceRect.left;
    std::uint32_t* to = target.Row(destination.top + y) + destination.left;
    int sx = xStartWhole;
    int part = xStartPart;
    if (keyed) {
      for (int x = 0; x < dw; ++x) {
        const std::uint32_t pixel = from[sx];
        // The top byte is masked out of the test because it may hold anything; a key pixel leaves
        // the target as it was.
        if ((pixel & 0xFFFFFF) != SurfaceColorKey) to[x] = pixel;
        sx += xWhole;
        part += xPart;
        // One carry is enough: part and xPart are both below xDen, so their sum is below twice
        // that.
        if (part >= xDen) {
          part -= xDen;
          ++sx;
        }
      }
    } else {
      for (int x = 0; x < dw; ++x) {
        to[x] = from[sx];
        sx += xWhole;
        part += xPart;
        if (part >= xDen) {
          part -= xDen;
          ++sx;
        }
      }
    }
  }
  return true;
}

// Checks everything itself, since it is called directly as well as from SurfaceBlitScaled. A
// refusal comes before the first pixel is written, so the target is then unchanged.
bool SurfaceBlitAt(Surface& target, int x, int y, const Surface& source, SurfaceRect sourceRect) {
  if (!Writable(target) || !source.HasPixels()) return false;
  if (!Inside(sourceRect, source.Width(), source.Height())) return false;
  const int w = sourceRect.right - sourceRect.left;
  const int h = sourceRect.bottom - sourceRect.top;
  // Computed in 64 bits: a point near INT_MAX must not wrap into the target.
  const std::int64_t right = static_cast<std::int64_t>(x) + w;
  // With x at 2147483647 and w at 10, right is 2147483657 and the test below refuses it; in 32
  // bits the sum would overflow.
  const std::int64_t bottom = static_cast<std::int64_t>(y) + h;
  if (x < 0 || y < 0 || right > target.Width() || bottom > target.Height()) return false;
  const bool keyed = source.IsKeyed() != 0;
  for (int row = 0; row < h; ++row) {
    const std::uint32_t* from = source.Row(sourceRect.top + row) + sourceRect.left;
    std::uint32_t* to = target.Row(y + row) + x;
    if (keyed) {
      for (int column = 0; column < w; ++column) {
        const std::uint32_t pixel = from[column];
        if ((pixel & 0xFFFFFF) != SurfaceColorKey) to[column] = pixel;
      }
    } else {
      std::memcpy(to, from, static_cast<std::size_t>(w) * 4);
    }
  }
  return true;
}

// Here the key set in the constructor does the skipping, where SurfaceBlitScaled compares pixels
// itself.
bool SurfaceBlitScaledByLibrary(Surface& target, SurfaceRect destination, const Surface& source,
                                SurfaceRect sourceRect) {
  if (!Writable(target) || !source.HasPixels()) return false;
  if (!Inside(destination, target.Width(), target.Height())) return false;
  SDL_Rect from{sourceRect.left, sourceRect.top, sourceRect.right - sourceRect.left, sourceRect.bottom - sourceRect.top};
  SDL_Rect to{destination.left, destination.top, destination.right - destination.left,
              destination.bottom - destination.top};
  return SDL_BlitScaled(source.Native(), &from, target.Native(), &to) == 0;
}
