// Resampling a picture to another size once at start (declared in surface.h), with pixman's separable
// convolution filters. pixman's 16.16 weights are rounded here to multiples of 1/256 summing to one in each
// direction, so that the weight of every source pixel, a product of the two, is a whole 1/65536 and all of
// them add up to exactly one: a flat area keeps its colour to the bit, and white stays 0xFFFFFF.
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "platform/screen/bitmap_resample_internal.h"
#include "platform/screen/surface.h"

namespace {

// Each destination pixel's position is taken to one of 2^PhaseBits sixteenths of a source pixel.
constexpr int PhaseBits = 4;

pixman_kernel_t PixmanKernel(ResampleKernel kernel) {
  switch (kernel) {
    case ResampleKernel::Impulse: return PIXMAN_KERNEL_IMPULSE;
    case ResampleKernel::Box: return PIXMAN_KERNEL_BOX;
    case ResampleKernel::Linear: return PIXMAN_KERNEL_LINEAR;
    case ResampleKernel::Cubic: return PIXMAN_KERNEL_CUBIC;
    case ResampleKernel::Lanczos3: return PIXMAN_KERNEL_LANCZOS3;
  }
  return PIXMAN_KERNEL_BOX;
}

// One direction's taps of every phase: each rounded to a multiple of 256, the rounding's rest given to the
// largest, so that they add up to 65536 exactly.
void RoundTaps(pixman_fixed_t* taps, int count, int phases) {
  for (int phase = 0; phase < phases; ++phase) {
    pixman_fixed_t* tap = taps + phase * count;
    int sum = 0, largest = 0;
    for (int i = 0; i < count; ++i) {
      const int rounded = (tap[i] >= 0 ? tap[i] + 128 : tap[i] - 127) / 256;
      tap[i] = rounded;
      sum += rounded;
      if (std::abs(tap[i]) > std::abs(tap[largest])) largest = i;
    }
    tap[largest] += 256 - sum;
    for (int i = 0; i < count; ++i) tap[i] *= 256;
  }
}

// The filter's parameters for both directions, rounded; null when they cannot be made.
struct Parameters {
  pixman_fixed_t* values = nullptr;
  int count = 0;
  ~Parameters() { std::free(values); }
};

bool MakeParameters(Parameters& out, double scaleX, double scaleY, ResampleFilter across, ResampleFilter down) {
  out.values = pixman_filter_create_separable_convolution(
      &out.count, pixman_double_to_fixed(scaleX), pixman_double_to_fixed(scaleY), PixmanKernel(across.reconstruct),
      PixmanKernel(down.reconstruct), PixmanKernel(across.sample), PixmanKernel(down.sample), PhaseBits, PhaseBits);
  if (out.values == nullptr || out.count < 4) return false;
  const int width = pixman_fixed_to_int(out.values[0]), height = pixman_fixed_to_int(out.values[1]);
  const int phasesX = 1 << pixman_fixed_to_int(out.values[2]), phasesY = 1 << pixman_fixed_to_int(out.values[3]);
  if (out.count != 4 + width * phasesX + height * phasesY) return false;
  RoundTaps(out.values + 4, width, phasesX);
  RoundTaps(out.values + 4 + width * phasesX, height, phasesY);
  return true;
}

int RowStride(const Surface& surface) {
  return surface.Height() > 1 ? static_cast<int>(reinterpret_cast<const unsigned char*>(surface.Row(1)) -
                                                 reinterpret_cast<const unsigned char*>(surface.Row(0)))
                              : surface.Width() * 4;
}

// A keyed picture is filtered as coverage: the key becomes transparent, every other pixel opaque, so the
// edges of a gem are neither whitened by the key nor darkened by it. Back from premultiplied: no coverage
// at all (every source pixel the filter reads is the key) is the key; any other pixel is its colour, never
// exactly white.
std::uint32_t FromCoverage(std::uint32_t p) {
  const std::uint32_t alpha = p >> 24;
  if (alpha == 0) return SurfaceColorKey;
  std::uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const std::uint32_t premultiplied = std::min((p >> shift) & 255u, alpha);
    out |= ((premultiplied * 255u + alpha / 2u) / alpha) << shift;
  }
  return out == SurfaceColorKey ? 0xFEFEFEu : out;
}

// One source row into the strip: a keyed picture's as coverage.
bool Take(PictureRows& rows, std::uint32_t* row, bool keyed) {
  if (!rows.Read(row)) return false;
  if (keyed) {
    for (int x = 0; x < rows.Width(); ++x) {
      const std::uint32_t rgb = row[x] & 0xFFFFFFu;
      row[x] = rgb == SurfaceColorKey ? 0u : 0xFF000000u | rgb;
    }
  }
  return true;
}

// A surface's rows, for a resample of a picture already held.
class SurfaceRows final : public PictureRows {
 public:
  explicit SurfaceRows(const Surface& source_) : source(source_) {
    width = source.Width();
    height = source.Height();
  }
  bool Read(std::uint32_t* row) override {
    if (next >= height) return false;
    std::memcpy(row, source.Row(next++), static_cast<std::size_t>(width) * 4);
    return true;
  }

 private:
  const Surface& source;
  int next = 0;
};

}  // namespace

bool SurfaceResampleFits(int width, int height) {
  return width > 0 && height > 0 && width <= SurfaceResampleLargestSide && height <= SurfaceResampleLargestSide &&
         static_cast<std::int64_t>(width) * height <= SurfaceResampleLargestPixels;
}

bool ResampleRowsWith(PictureRows& rows, Surface& into, ResampleFilter across, ResampleFilter down, int bandRows) {
  const int sourceWidth = rows.Width(), sourceHeight = rows.Height();
  const int width = into.Width(), height = into.Height();
  if (!into.HasPixels() || !SurfaceResampleFits(width, height) || sourceWidth <= 0 || sourceHeight <= 0 || bandRows <= 0) {
    return false;
  }
  const bool keyed = into.IsKeyed() != 0;
  const double scaleX = static_cast<double>(sourceWidth) / width;
  const double scaleY = static_cast<double>(sourceHeight) / height;
  Parameters parameters;
  if (!MakeParameters(parameters, scaleX, scaleY, across, down)) return false;

  // The source rows a band of result rows reads: their centres mapped back, widened by the filter's taps
  // and a row each side for the rounding of the fixed-point transform.
  const int reach = pixman_fixed_to_int(parameters.values[1]) + 2;
  const int band = std::min(bandRows, height);
  const int capacity =
      std::min(sourceHeight, static_cast<int>(std::ceil(scaleY * band)) + 2 * reach + 2);
  const std::size_t rowPixels = static_cast<std::size_t>(sourceWidth);
  std::unique_ptr<std::uint32_t[]> strip(new (std::nothrow) std::uint32_t[rowPixels * capacity]);
  if (strip == nullptr) return false;

  // Filtered coverage needs its alpha; otherwise the result's own pixels take the filter's output.
  const pixman_format_code_t format = keyed ? PIXMAN_a8r8g8b8 : PIXMAN_x8r8g8b8;
  pixman_image_t* to = pixman_image_create_bits(format, width, height, into.Row(0), RowStride(into));
  pixman_transform_t transform;
  pixman_transform_init_scale(&transform, pixman_double_to_fixed(scaleX), pixman_double_to_fixed(scaleY));
  bool done = to != nullptr;
  int stripTop = 0, held = 0;  // the strip holds source rows [stripTop, stripTop + held)
  for (int top = 0; done && top < height; top += band) {
    const int bottom = std::min(height, top + band);
    const int first = std::max(0, static_cast<int>(std::floor(scaleY * top)) - reach);
    const int last = std::min(sourceHeight, static_cast<int>(std::ceil(scaleY * bottom)) + reach);
    if (first > stripTop) {  // the rows above the band's first go; the rest move to the strip's top
      const int drop = first - stripTop;
      if (drop >= held) {
        for (int skipped = held; done && skipped < drop; ++skipped) done = Take(rows, strip.get(), false);
        held = 0;
      } else {
        std::memmove(strip.get(), strip.get() + rowPixels * drop, rowPixels * (held - drop) * 4);
        held -= drop;
      }
      stripTop = first;
    }
    while (done && stripTop + held < last) {
      done = held < capacity && Take(rows, strip.get() + rowPixels * held, keyed);
      ++held;
    }
    if (!done) break;
    // The strip's first row is the source's row stripTop: the transform's translation says so. At the
    // picture's own edges the strip ends where the picture does, so the padding beyond is the same.
    pixman_image_t* from = pixman_image_create_bits(format, sourceWidth, held, strip.get(), sourceWidth * 4);
    transform.matrix[1][2] = pixman_int_to_fixed(-stripTop);
    done = from != nullptr && pixman_image_set_transform(from, &transform) != 0 &&
           pixman_image_set_filter(from, PIXMAN_FILTER_SEPARABLE_CONVOLUTION, parameters.values, parameters.count) !=
               0;
    if (done) {
      // Beyond its edges the picture goes on as its edge pixels, so a flat edge stays flat.
      pixman_image_set_repeat(from, PIXMAN_REPEAT_PAD);
      pixman_image_composite32(PIXMAN_OP_SRC, from, nullptr, to, 0, top, 0, 0, 0, top, width, bottom - top);
    }
    if (from != nullptr) pixman_image_unref(from);
    for (int y = top; done && y < bottom; ++y) {
      std::uint32_t* row = into.Row(y);
      for (int x = 0; x < width; ++x) row[x] = keyed ? FromCoverage(row[x]) : row[x] & 0xFFFFFFu;
    }
  }
  if (to != nullptr) pixman_image_unref(to);
  return done;
}

Surface* SurfaceResampleWith(const Surface& source, int width, int height, ResampleFilter across,
                             ResampleFilter down) {
  if (!source.HasPixels() || !SurfaceResampleFits(width, height)) return nullptr;
  std::unique_ptr<Surface> result(new (std::nothrow) Surface(width, height, source.IsKeyed()));
  if (result == nullptr || !result->HasPixels()) return nullptr;
  SurfaceRows rows(source);
  return ResampleRowsWith(rows, *result, across, down, ResampleBandRows) ? result.release() : nullptr;
}

bool SurfaceResampleRows(PictureRows& rows, Surface& into) {
  return ResampleRowsWith(rows, into, ResampleChosenFilter, ResampleChosenFilter, ResampleBandRows);
}

Surface* SurfaceResample(const Surface& source, int width, int height) {
  return SurfaceResampleWith(source, width, height, ResampleChosenFilter, ResampleChosenFilter);
}
