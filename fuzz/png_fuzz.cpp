// The PNG reader on any bytes: the header's claim, libpng's decoding and its errors, the rows written in
// place; then a picture that loads is resampled to a small size, keyed when it is of a gem's size (the keyed
// resample takes a copy of its source, which for a full-screen picture would pass the 64 MB the inputs
// may take).
#include <cstddef>
#include <cstdint>

#include "fuzz/memory_file.h"
#include "platform/screen/surface.h"
#include "platform/screen/surface_internal.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const MemoryFile file;
  file.Hold(data, size);
  Surface* surface = PngLoad(file.Name(), 0);
  if (surface == nullptr) return 0;
  if (surface->Width() <= 0 || surface->Height() <= 0 || surface->Width() > BitmapLargestSide ||
      surface->Height() > BitmapLargestSide) {
    __builtin_trap();
  }
  if (surface->Width() <= 256 && surface->Height() <= 256) {
    Surface keyed(surface->Width(), surface->Height(), 1);
    SurfaceCopyFrom(keyed, *surface, 0, 0);
    delete SurfaceResample(keyed, 17, 11);
  } else {
    delete SurfaceResample(*surface, 17, 11);
  }
  delete surface;
  return 0;
}
