// Pictures read from PNG files (declared in surface.h), through libpng's simplified reader, which turns any
// colour type and depth into 8-bit BGRA rows and reports a damaged or cut file as an error of its own.
#include <png.h>

#include <cstdio>

#include "platform/screen/surface.h"
#include "platform/system/regular_file.h"

namespace {

// The claim, checked before any pixel memory is taken, as a BMP's is.
bool SizeFits(png_uint_32 width, png_uint_32 height) {
  return width > 0 && height > 0 && width <= static_cast<png_uint_32>(BitmapLargestSide) &&
         height <= static_cast<png_uint_32>(BitmapLargestSide) &&
         static_cast<std::int64_t>(width) * height <= BitmapLargestPixels;
}

}  // namespace

Surface* PngLoad(const char* file, std::int32_t keyed) {
  std::FILE* stream = RegularFileOpenStream(file);  // a FIFO or folder is refused without waiting
  if (stream == nullptr) return nullptr;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  Surface* surface = nullptr;
  if (png_image_begin_read_from_stdio(&image, stream) != 0 && SizeFits(image.width, image.height)) {
    image.format = PNG_FORMAT_BGRA;  // 0xAARRGGBB words on this little-endian layout
    surface = new Surface(static_cast<int>(image.width), static_cast<int>(image.height), keyed);
    // The surface's rows lie a fixed pitch apart: the reader writes them in place.
    const png_int_32 stride =
        surface->Height() > 1
            ? static_cast<png_int_32>(reinterpret_cast<const unsigned char*>(surface->Row(1)) -
                                      reinterpret_cast<const unsigned char*>(surface->Row(0)))
            : static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
    if (!surface->HasPixels() || png_image_finish_read(&image, nullptr, surface->Row(0), stride, nullptr) == 0) {
      delete surface;
      surface = nullptr;
    }
  }
  png_image_free(&image);  // also after a failed read; a finished one has freed itself already
  std::fclose(stream);
  if (surface == nullptr) return nullptr;
  for (int y = 0; y < surface->Height(); ++y) {
    std::uint32_t* row = surface->Row(y);
    for (int x = 0; x < surface->Width(); ++x) row[x] &= 0xFFFFFFu;  // the format's top byte is ours to clear
  }
  return surface;
}
