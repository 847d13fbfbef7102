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

// The filters SurfaceResample takes: one for making smaller, one for making larger, per direction.
ResampleFilter ResampleFilterFor(int sourceSide, int side);

// SurfaceResample with the given filters for each direction.
Surface* SurfaceResampleWith(const Surface& source, int width, int height, ResampleFilter across,
                             ResampleFilter down);
