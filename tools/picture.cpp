/*
 * Copies cairo image surfaces into plain pixel arrays and writes such arrays to disk as PNG or
 * BMP. Pixels come in through PictureFromSurface, which passes each 32-bit word through the
 * caller's read function, and go out through either writer, which leaves the picture unchanged.
 * Both writers return 1 on success and 0 on failure.
 */
#include "tools/picture.h"

#include <cstdio>

#include "tools/little_endian.h"

// Drops the top byte only: 0xFF141A2E becomes 0x141A2E. Premultiplied colour is not divided back,
// so a translucent pixel would come out darker.
std::uint32_t PictureOpaquePixel(std::uint32_t argb) { return argb & 0xFFFFFFu; }

Picture PictureFromSurface(cairo_surface_t* surface, PictureReadPixel read) {
  // Pending drawing must reach the image's memory before it is read directly.
  cairo_surface_flush(surface);
  const int w = cairo_image_surface_get_width(surface);
  const int h = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  Picture picture(w, h, 0);
  for (int y = 0; y < h; ++y) {
    // Rows lie `stride` bytes apart, which can be more than 4 * w, so the row's start is found in
    // bytes before the cast to pixels.
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < w; ++x) picture.At(x, y) = read(row[x]);
  }
  return picture;
}

int PictureWritePng(const Picture& picture, const char* path) {
  // An RGB24 surface is written as RGB without alpha, each pixel as it stands.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, picture.width, picture.height);
  int ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
  if (ok) {
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < picture.height; ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
      for (int x = 0; x < picture.width; ++x) row[x] = picture.At(x, y) | 0xFF000000u;
    }
    // Tells cairo that the pixels were changed without it, before it reads them for the PNG.
    cairo_surface_mark_dirty(surface);
    ok = cairo_surface_write_to_png(surface, path) == CAIRO_STATUS_SUCCESS;
  }
  cairo_surface_destroy(surface);
  return ok;
}

int PictureWriteBmp(const Picture& picture, const char* path) {
  // Rounds the row up to a multiple of 4 bytes: a width of 5 needs 15, and (15 + 3) & ~3 gives 16.
  const std::uint32_t rowBytes = (static_cast<std::uint32_t>(picture.width) * 3u + 3u) & ~3u;
  const std::uint32_t imageBytes = rowBytes * static_cast<std::uint32_t>(picture.height);
  unsigned char header[54] = {};
  header[0] = 'B';
  header[1] = 'M';
  PutU32(header + 2, 54u + imageBytes);  // file size
  PutU32(header + 10, 54u);              // offset of the pixels
  PutU32(header + 14, 40u);              // BITMAPINFOHEADER
  PutU32(header + 18, static_cast<std::uint32_t>(picture.width));
  PutU32(header + 22, static_cast<std::uint32_t>(picture.height));  // positive: bottom-up
  PutU16(header + 26, 1);                                           // planes
  PutU16(header + 28, 24);                                          // bits per pixel
  PutU32(header + 30, 0);                                           // BI_RGB, uncompressed
  PutU32(header + 34, imageBytes);
  PutU32(header + 38, 2835);  // 72 dpi in pixels per metre
  PutU32(header + 42, 2835);

  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) return 0;
  int ok = std::fwrite(header, 1, sizeof header, file) == sizeof header;
  // The padding bytes are zeroed here once; the loop below writes only the first 3 * width.
  std::vector<unsigned char> row(rowBytes, 0);
  for (int y = picture.height - 1; ok && y >= 0; --y) {
    for (int x = 0; x < picture.width; ++x) {
      const std::uint32_t p = picture.At(x, y);
      row[3 * x + 0] = static_cast<unsigned char>(p);        // blue
      row[3 * x + 1] = static_cast<unsigned char>(p >> 8);   // green
      row[3 * x + 2] = static_cast<unsigned char>(p >> 16);  // red
    }
    ok = std::fwrite(row.data(), 1, rowBytes, file) == rowBytes;
  }
  // Closing flushes what is still buffered, so a full disk may show up only here.
  if (std::fclose(file) != 0) ok = 0;
  return ok;
}
