// Resampling a picture to another size once at start (declared in surface.h), with pixman's separable
// convolution filters. pixman's 16.16 weights are rounded here to multiples of 1/256 summing to one in each
// direction, so that the weight of every source pixel, a product of the two, is a whole 1/65536 and all of
// them add up to exactly one: a flat area keeps its colour to the bit, and white stays 0xFFFFFF.
#include <pixman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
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

bool SizeFits(int width, int height) {
  return width > 0 && height > 0 && width <= SurfaceResampleLargestSide && height <= SurfaceResampleLargestSide &&
         static_cast<std::int64_t>(width) * height <= SurfaceResampleLargestPixels;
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

}  // namespace

Surface* SurfaceResampleWith(const Surface& source, int width, int height, ResampleFilter across,
                             ResampleFilter down) {
  if (!source.HasPixels() || !SizeFits(width, height)) return nullptr;
  const bool keyed = source.IsKeyed() != 0;
  std::unique_ptr<Surface> result(new (std::nothrow) Surface(width, height, source.IsKeyed()));
  if (result == nullptr || !result->HasPixels()) return nullptr;

  const double scaleX = static_cast<double>(source.Width()) / width;
  const double scaleY = static_cast<double>(source.Height()) / height;
  Parameters parameters;
  if (!MakeParameters(parameters, scaleX, scaleY, across, down)) return nullptr;

  // A keyed source as coverage in a copy of its own; any other is read in place.
  std::unique_ptr<std::uint32_t[]> coverage;
  if (keyed) {
    coverage.reset(new (std::nothrow) std::uint32_t[static_cast<std::size_t>(source.Width()) * source.Height()]);
    if (coverage == nullptr) return nullptr;
    for (int y = 0; y < source.Height(); ++y) {
      const std::uint32_t* row = source.Row(y);
      std::uint32_t* to = coverage.get() + static_cast<std::size_t>(y) * source.Width();
      for (int x = 0; x < source.Width(); ++x) {
        const std::uint32_t rgb = row[x] & 0xFFFFFFu;
        to[x] = rgb == SurfaceColorKey ? 0u : 0xFF000000u | rgb;
      }
    }
  }
  pixman_image_t* from =
      keyed ? pixman_image_create_bits(PIXMAN_a8r8g8b8, source.Width(), source.Height(), coverage.get(),
                                       source.Width() * 4)
            : pixman_image_create_bits(PIXMAN_x8r8g8b8, source.Width(), source.Height(),
                                       const_cast<std::uint32_t*>(source.Row(0)), RowStride(source));
  // Filtered coverage needs its alpha; otherwise the result's own pixels take the filter's output.
  Surface& into = *result;
  pixman_image_t* to = pixman_image_create_bits(keyed ? PIXMAN_a8r8g8b8 : PIXMAN_x8r8g8b8, width, height,
                                                into.Row(0), RowStride(into));
  bool done = false;
  if (from != nullptr && to != nullptr) {
    pixman_transform_t transform;
    pixman_transform_init_scale(&transform, pixman_double_to_fixed(scaleX), pixman_double_to_fixed(scaleY));
    done = pixman_image_set_transform(from, &transform) != 0 &&
           pixman_image_set_filter(from, PIXMAN_FILTER_SEPARABLE_CONVOLUTION, parameters.values, parameters.count) !=
               0;
    // Beyond its edges the picture goes on as its edge pixels, so a flat edge stays flat.
    pixman_image_set_repeat(from, PIXMAN_REPEAT_PAD);
    if (done) pixman_image_composite32(PIXMAN_OP_SRC, from, nullptr, to, 0, 0, 0, 0, 0, 0, width, height);
  }
  if (from != nullptr) pixman_image_unref(from);
  if (to != nullptr) pixman_image_unref(to);
  if (!done) return nullptr;
  for (int y = 0; y < height; ++y) {
    std::uint32_t* row = into.Row(y);
    for (int x = 0; x < width; ++x) row[x] = keyed ? FromCoverage(row[x]) : row[x] & 0xFFFFFFu;
  }
  return result.release();
}

Surface* SurfaceResample(const Surface& source, int width, int height) {
  return SurfaceResampleWith(source, width, height, ResampleChosenFilter, ResampleChosenFilter);
}
