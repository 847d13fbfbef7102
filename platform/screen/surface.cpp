#include "platform/screen/surface_internal.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>


// The surfaces' format: 32 bits, 0x00RRGGBB; the top byte is never looked at.
static constexpr Uint32 SurfaceFormat = SDL_PIXELFORMAT_RGB888;

Surface::Surface(int width_, int height_, std::int32_t keyed_)
    : native(nullptr), width(width_), height(height_), keyed(keyed_ != 0 ? 1 : 0) {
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

Surface::Surface(SDL_Surface* lent)
    : native(lent), width(lent != nullptr ? lent->w : 0), height(lent != nullptr ? lent->h : 0), keyed(0) {
  if (native != nullptr) ++native->refcount;  // the destructor's free gives back only this reference
}

Surface::~Surface() {
  for (Surface* copy : scaled) delete copy;
  SDL_FreeSurface(native);
}

std::uint32_t* Surface::Row(int y) {
  ++version;
  return reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(native->pixels) +
                                          static_cast<std::ptrdiff_t>(y) * native->pitch);
}

const std::uint32_t* Surface::Row(int y) const {
  return reinterpret_cast<const std::uint32_t*>(static_cast<const Uint8*>(native->pixels) +
                                                static_cast<std::ptrdiff_t>(y) * native->pitch);
}

bool Surface::BeginAccess() {
  if (native == nullptr || accessOpen != 0) return false;
  accessOpen = 1;
  return true;
}

void Surface::EndAccess() { accessOpen = 0; }

bool SurfaceCopyFrom(Surface& target, const Surface& source, int sourceX, int sourceY) {
  if (!SurfaceWritable(target) || !source.HasPixels() || sourceX < 0 || sourceY < 0) return false;
  const int width = SDL_min(target.Width(), source.Width() - sourceX);
  const int height = SDL_min(target.Height(), source.Height() - sourceY);
  if (width <= 0 || height <= 0) return true;  // a corner beyond the source: nothing to copy
  for (int y = 0; y < height; ++y) {
    std::memcpy(target.Row(y), source.Row(sourceY + y) + sourceX, static_cast<std::size_t>(width) * 4);
  }
  return true;
}

namespace {

// The widest blit drawn by runs: a picture as large as any file may claim.
constexpr int RunsWidest = BitmapLargestSide;
// One blit's tables (drawing runs on one thread): destination column -> source column, and source column
// -> the first destination column showing it or one past it.
int runColumn[RunsWidest];
int runFirst[RunsWidest + 1];
int runWidths[2];  // the destination and source widths the tables are for

// Keyed copy of one row, branch-free so that the compiler can do it four pixels at a time.
void CopyRowKeyed(std::uint32_t* to, const std::uint32_t* from, int count) {
  for (int x = 0; x < count; ++x) {
    const std::uint32_t pixel = from[x];
    const std::uint32_t under = to[x];
    to[x] = (pixel & 0xFFFFFF) == SurfaceColorKey ? under : pixel;
  }
}

// Unscaled rows [first, last) of sourceRect with its corner at (x, y); both checked.
void BlitRows(Surface& target, int x, int y, const Surface& source, SurfaceRect sourceRect, int first, int last) {
  const int w = sourceRect.right - sourceRect.left;
  const bool keyed = source.IsKeyed() != 0;
  for (int row = first; row < last; ++row) {
    const std::uint32_t* from = source.Row(sourceRect.top + row) + sourceRect.left;
    std::uint32_t* to = target.Row(y + row) + x;
    if (keyed) {
      CopyRowKeyed(to, from, w);
    } else {
      std::memcpy(to, from, static_cast<std::size_t>(w) * 4);
    }
  }
}

// Own keyed nearest-neighbour loop: SDL_BlitScaled with a key measured 13-21 ms for 100 gems here,
// which alone would break the 25 ms frame. Both rectangles have been checked.
void Scale(Surface& target, SurfaceRect destination, const Surface& source, SurfaceRect sourceRect, bool keyed,
           int first, int last) {
  const int dw = destination.right - destination.left;
  const int dh = destination.bottom - destination.top;
  const int sw = sourceRect.right - sourceRect.left;
  const int sh = sourceRect.bottom - sourceRect.top;
  // Destination pixel d takes source pixel floor((2d + 1) * s / 2d'), the one under its centre; stepped
  // as a whole part and a remainder so that no division runs per pixel.
  const int xDen = 2 * dw;
  const int xWhole = (2 * sw) / xDen;
  const int xPart = (2 * sw) % xDen;
  const int xStartWhole = sw / xDen;
  const int xStartPart = sw % xDen;
  for (int y = first; y < last; ++y) {
    const int sy = sourceRect.top + static_cast<int>((static_cast<std::int64_t>(2 * y + 1) * sh) / (2 * dh));
    const std::uint32_t* from = source.Row(sy) + sourceRect.left;
    std::uint32_t* to = target.Row(destination.top + y) + destination.left;
    int sx = xStartWhole;
    int part = xStartPart;
    if (keyed) {
      for (int x = 0; x < dw; ++x) {
        const std::uint32_t pixel = from[sx];
        const std::uint32_t under = to[x];
        to[x] = (pixel & 0xFFFFFF) == SurfaceColorKey ? under : pixel;
        sx += xWhole;
        part += xPart;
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
}

}  // namespace

bool SurfaceBlitScaled(Surface& target, SurfaceRect destination, const Surface& source, SurfaceRect sourceRect) {
  return SurfaceBlitScaledRows(target, destination, source, sourceRect, destination.top, destination.bottom);
}

bool SurfaceBlitScaledRows(Surface& target, SurfaceRect destination, const Surface& source, SurfaceRect sourceRect,
                           int clipTop, int clipBottom) {
  if (!SurfaceWritable(target) || !source.HasPixels()) return false;
  if (!SurfaceRectInside(destination, target.Width(), target.Height())) return false;
  if (!SurfaceRectInside(sourceRect, source.Width(), source.Height())) return false;
  const int dw = destination.right - destination.left;
  const int dh = destination.bottom - destination.top;
  // Inside the target, so no difference wraps.
  const int first = std::clamp(clipTop, destination.top, destination.bottom) - destination.top;
  const int last = std::clamp(clipBottom, destination.top, destination.bottom) - destination.top;
  if (first >= last) return true;
  if (dw == sourceRect.right - sourceRect.left && dh == sourceRect.bottom - sourceRect.top) {
    BlitRows(target, destination.left, destination.top, source, sourceRect, first, last);
    return true;
  }
  if (const Surface* prepared = source.Prepared(sourceRect, dw, dh); prepared != nullptr) {
    prepared->CopyRunsTo(target, destination.left, destination.top, first, last);
    return true;
  }
  const int sw = sourceRect.right - sourceRect.left;
  if (source.IsKeyed() != 0 && source.HasRuns() && dw <= RunsWidest && sw <= RunsWidest) {
    source.ScaleRunsTo(target, destination, sourceRect, first, last);
    return true;
  }
  Scale(target, destination, source, sourceRect, source.IsKeyed() != 0, first, last);
  return true;
}

bool Surface::PrepareScaled(SurfaceRect sourceRect, int scaledWidth, int scaledHeight) {
  if (Prepared(sourceRect, scaledWidth, scaledHeight) != nullptr) return true;
  int slot = 0;
  while (slot < SurfacePreparedCount && scaled[slot] != nullptr && scaledVersion[slot] == version) ++slot;
  if (slot == SurfacePreparedCount || !HasPixels() || !SurfaceRectInside(sourceRect, width, height)) return false;
  delete scaled[slot];
  scaled[slot] = nullptr;
  Surface* copy = new Surface(scaledWidth, scaledHeight, keyed);
  if (!copy->HasPixels()) {
    delete copy;
    return false;
  }
  // Unkeyed: white must stay white in the copy, to be skipped when the copy is drawn.
  Scale(*copy, SurfaceRect{0, 0, scaledWidth, scaledHeight}, *this, sourceRect, false, 0, scaledHeight);
  if (!copy->FindRuns()) {
    delete copy;
    return false;
  }
  scaled[slot] = copy;
  scaledSource[slot] = sourceRect;
  scaledVersion[slot] = version;
  return true;
}

bool Surface::PrepareRuns() {
  runs.reset();
  rowRuns.reset();
  return HasPixels() && keyed != 0 && FindRuns();
}

bool Surface::FindRuns() {
  // Runs are kept as 16-bit positions.
  if (width > 0xFFFF) return false;
  // Counted first, then stored: a round gem is one run a row, so the exact count is small.
  const auto walk = [this](auto&& each) {
    for (int y = 0; y < height; ++y) {
      const std::uint32_t* row = static_cast<const Surface*>(this)->Row(y);
      int x = 0;
      while (x < width) {
        while (x < width && keyed != 0 && (row[x] & 0xFFFFFF) == SurfaceColorKey) ++x;
        const int start = x;
        while (x < width && (keyed == 0 || (row[x] & 0xFFFFFF) != SurfaceColorKey)) ++x;
        if (x > start) each(y, start, x);
      }
    }
  };
  std::size_t total = 0;
  walk([&total](int, int, int) { ++total; });
  runs = std::make_unique<std::uint16_t[]>(2 * total + 1);
  rowRuns = std::make_unique<std::int32_t[]>(static_cast<std::size_t>(height) + 1);
  std::int32_t count = 0;
  int nextRow = 0;
  walk([&](int y, int start, int end) {
    while (nextRow <= y) rowRuns[static_cast<std::size_t>(nextRow++)] = count;
    runs[2 * static_cast<std::size_t>(count)] = static_cast<std::uint16_t>(start);
    runs[2 * static_cast<std::size_t>(count) + 1] = static_cast<std::uint16_t>(end);
    ++count;
  });
  while (nextRow <= height) rowRuns[static_cast<std::size_t>(nextRow++)] = count;
  runsVersion = version;
  return true;
}

void Surface::ScaleRunsTo(Surface& target, SurfaceRect destination, SurfaceRect sourceRect, int firstRow,
                          int lastRow) const {
  const int dw = destination.right - destination.left;
  const int dh = destination.bottom - destination.top;
  const int sw = sourceRect.right - sourceRect.left;
  const int sh = sourceRect.bottom - sourceRect.top;
  // The pixel under each centre, as the scaling loop takes it: floor((2d + 1) * s / 2d'). Kept for the
  // next blit of the same widths (a zoom step's gems, a band after band of them).
  if (dw != runWidths[0] || sw != runWidths[1]) {
    for (int x = 0; x < dw; ++x) {
      runColumn[x] = static_cast<int>((static_cast<std::int64_t>(2 * x + 1) * sw) / (2 * dw));
    }
    int column = 0;
    for (int x = 0; x < dw; ++x) {
      while (column <= runColumn[x]) runFirst[column++] = x;
    }
    while (column <= sw) runFirst[column++] = dw;
    runWidths[0] = dw;
    runWidths[1] = sw;
  }
  int previousSource = -1;
  const std::uint32_t* previousTo = nullptr;
  for (int y = firstRow; y < lastRow; ++y) {
    const int sy = sourceRect.top + static_cast<int>((static_cast<std::int64_t>(2 * y + 1) * sh) / (2 * dh));
    std::uint32_t* to = target.Row(destination.top + y) + destination.left;
    const std::uint32_t* from = Row(sy) + sourceRect.left;
    const std::int32_t last = rowRuns[static_cast<std::size_t>(sy) + 1];
    for (std::int32_t run = rowRuns[static_cast<std::size_t>(sy)]; run < last; ++run) {
      const int start = std::max(static_cast<int>(runs[2 * static_cast<std::size_t>(run)]), sourceRect.left);
      const int end = std::min(static_cast<int>(runs[2 * static_cast<std::size_t>(run) + 1]), sourceRect.right);
      if (end <= start) continue;
      const int first = runFirst[start - sourceRect.left];
      const int past = runFirst[end - sourceRect.left];
      if (sy == previousSource) {  // enlarged: this row shows the same pixels as the one above
        std::memcpy(to + first, previousTo + first, static_cast<std::size_t>(past - first) * 4);
        continue;
      }
      for (int x = first; x < past; ++x) to[x] = from[runColumn[x]];
    }
    previousSource = sy;
    previousTo = to;
  }
}

void Surface::CopyRunsTo(Surface& target, int x, int y, int firstRow, int lastRow) const {
  for (int row = firstRow; row < lastRow; ++row) {
    const std::uint32_t* from = Row(row);
    std::uint32_t* to = target.Row(y + row) + x;
    const std::int32_t last = rowRuns[static_cast<std::size_t>(row) + 1];
    for (std::int32_t run = rowRuns[static_cast<std::size_t>(row)]; run < last; ++run) {
      const int start = runs[2 * static_cast<std::size_t>(run)];
      const int end = runs[2 * static_cast<std::size_t>(run) + 1];
      std::memcpy(to + start, from + start, static_cast<std::size_t>(end - start) * 4);
    }
  }
}

const Surface* Surface::Prepared(SurfaceRect sourceRect, int scaledWidth, int scaledHeight) const {
  for (int slot = 0; slot < SurfacePreparedCount; ++slot) {
    const Surface* copy = scaled[slot];
    if (copy == nullptr || scaledVersion[slot] != version || copy->width != scaledWidth || copy->height != scaledHeight) {
      continue;
    }
    const SurfaceRect& r = scaledSource[slot];
    if (r.left == sourceRect.left && r.top == sourceRect.top && r.right == sourceRect.right &&
        r.bottom == sourceRect.bottom) {
      return copy;
    }
  }
  return nullptr;
}

bool SurfaceBlitAt(Surface& target, int x, int y, const Surface& source, SurfaceRect sourceRect) {
  if (!SurfaceWritable(target) || !source.HasPixels()) return false;
  if (!SurfaceRectInside(sourceRect, source.Width(), source.Height())) return false;
  const int w = sourceRect.right - sourceRect.left;
  const int h = sourceRect.bottom - sourceRect.top;
  // Computed in 64 bits: a point near INT_MAX must not wrap into the target.
  const std::int64_t right = static_cast<std::int64_t>(x) + w;
  const std::int64_t bottom = static_cast<std::int64_t>(y) + h;
  if (x < 0 || y < 0 || right > target.Width() || bottom > target.Height()) return false;
  BlitRows(target, x, y, source, sourceRect, 0, h);
  return true;
}

bool SurfaceWritable(const Surface& target) { return target.HasPixels() && target.IsAccessOpen() == 0; }

bool SurfaceRectInside(SurfaceRect r, int width, int height) {
  return r.left < r.right && r.top < r.bottom && r.left >= 0 && r.top >= 0 && r.right <= width && r.bottom <= height;
}
