// The resampler's filters by name, for the benchmark and the tests that chose among them.
#pragma once

#include "platform/screen/surface.h"

enum class ResampleKernel { Impulse, Box, Linear, Cubic, Lanczos3 };

// pixman's separable convolution of a reconstruction kernel (how the source is read between its pixels)
// and a sampling kernel (what each destination pixel averages over, widened by the scale).
struct ResampleFilter {
  ResampleKernel reconstruct;
  ResampleKernel sample;
};

// The filter SurfaceResample takes, both ways and in both directions: of those bench/bench_resample likens to
// the drawing at each size, the box read through a box comes closest, from the large set (0.45 to 0.85 mean
// difference a channel, Lanczos-3 0.75 to 3.2) and from the 1x set: the drawing's own edges are area
// coverage, which the sharper kernels overshoot. It is also the cheapest, with the fewest taps.
inline constexpr ResampleFilter ResampleChosenFilter{ResampleKernel::Box, ResampleKernel::Box};

// SurfaceResample with the given filters for each direction.
Surface* SurfaceResampleWith(const Surface& source, int width, int height, ResampleFilter across,
                             ResampleFilter down);

// The result rows composed at a time: the strip held is the source rows they read, with the filter's reach
// each side (about 70 rows of the large background at 1920 x 1080).
inline constexpr int ResampleBandRows = 32;
// SurfaceResampleRows with the given filters, bandRows result rows at a time; at bandRows of the result's
// height or more, the whole result in one composite from the whole source.
bool ResampleRowsWith(PictureRows& rows, Surface& into, ResampleFilter across, ResampleFilter down, int bandRows);
