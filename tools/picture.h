// A picture in memory as the generator hands it to the BMP writer: 0xRRGGBB pixels, rows from the top.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <vector>

// The game's colour key: a pixel of exactly this value is not drawn (gems and the mark).
constexpr std::uint32_t KeyWhite = 0xFFFFFF;

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // width * height, row-major

  Picture(int w, int h, std::uint32_t fill) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, fill) {}
  std::uint32_t& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Turns one pixel of a cairo image surface (0xAARRGGBB, premultiplied) into a picture's 0xRRGGBB.
using PictureReadPixel = std::uint32_t (*)(std::uint32_t argb);

// Alpha ignored: for RGB24 surfaces, or ARGB32 ones already opaque.
std::uint32_t PictureOpaquePixel(std::uint32_t argb);

// A picture of a cairo RGB24 or ARGB32 surface's size, each pixel read from the surface by `read`.
Picture PictureFromSurface(cairo_surface_t* surface, PictureReadPixel read);

// Draws with `paint(cairo_t*)` on a new, cleared image surface of `format`, then reads it with `read`.
template <typename Paint>
Picture PictureDraw(cairo_format_t format, int width, int height, Paint paint, PictureReadPixel read) {
  cairo_surface_t* surface = cairo_image_surface_create(format, width, height);
  cairo_t* cr = cairo_create(surface);
  paint(cr);
  cairo_destroy(cr);
  Picture picture = PictureFromSurface(surface, read);
  cairo_surface_destroy(surface);
  return picture;
}

// Writes a picture as an 8-bit RGB PNG through cairo, pixel for pixel (the large set). Returns 0 on failure.
int PictureWritePng(const Picture& picture, const char* path);

// Writes a picture as an uncompressed 24-bit BMP, bottom-up rows padded to 4 bytes.
// cairo writes only PNG, and SDL stays inside platform/, so this small writer is ours. Returns 0 on failure.
int PictureWriteBmp(const Picture& picture, const char* path);
