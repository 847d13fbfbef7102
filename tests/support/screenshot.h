// The X screen read back exactly as the server holds it: ImageMagick's import, 8 bits a channel.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct Screenshot {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, row by row

  bool Empty() const { return pixels.empty(); }
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// The root window of display (":N"); empty when import fails.
inline Screenshot TakeScreenshot(const std::string& display) {
  Screenshot shot;
  std::string ppm;
  if (FILE* pipe = popen(("DISPLAY=" + display + " import -window root -depth 8 ppm:- 2>/dev/null").c_str(), "r")) {
    char buffer[65536];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) ppm.append(buffer, n);
    pclose(pipe);
  }
  int maximum = 0, header = 0;
  if (std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &shot.width, &shot.height, &maximum, &header) != 3) return {};
  const std::size_t start = static_cast<std::size_t>(header) + 1;  // one white-space byte ends the header
  const std::size_t count = static_cast<std::size_t>(shot.width) * shot.height;
  if (maximum != 255 || ppm.size() < start + count * 3) return {};
  shot.pixels.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    const auto* p = reinterpret_cast<const unsigned char*>(ppm.data() + start + i * 3);
    shot.pixels[i] = static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2];
  }
  return shot;
}
