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

// An opaque picture from a cairo RGB24 or ARGB32 surface (alpha ignored: ARGB must already be opaque).
Picture PictureFromSurface(cairo_surface_t* surface);

// Writes a picture as an uncompressed 24-bit Windows bitmap, bottom-up rows padded to 4 bytes.
// cairo writes only PNG, and SDL stays inside platform/, so this small writer is ours. Returns 0 on failure.
int PictureWriteBmp(const Picture& picture, const char* path);
