// The X screen read back exactly as the server holds it: ImageMagick's import, 8 bits a channel.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <sys/wait.h>

struct Screenshot {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, row by row

  bool Empty() const { return pixels.empty(); }
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

namespace screenshot_detail {

// One reading of the root window as a binary PPM; empty when import failed or ran past its bound.
inline Screenshot ReadRoot(const std::string& display, int& status) {
  Screenshot shot;
  std::string ppm;
  // Bounded: a reading that never ends would otherwise hold the test until its timeout, with nothing
  // said of why.
  const std::string command = "DISPLAY=" + display + " timeout -k 2 30 import -window root -depth 8 ppm:- 2>/dev/null";
  status = -1;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[65536];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) ppm.append(buffer, n);
    status = pclose(pipe);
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

}  // namespace screenshot_detail

// The root window of display (":N"); empty when import fails three times. Each failure is told on
// standard error with import's exit status (124: it did not finish within 30 s).
inline Screenshot TakeScreenshot(const std::string& display) {
  for (int attempt = 1; attempt <= 3; ++attempt) {
    int status = 0;
    Screenshot shot = screenshot_detail::ReadRoot(display, status);
    if (!shot.Empty()) return shot;
    const int code = status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : status;
    std::fprintf(stderr, "reading the screen of %s failed (import's status %d), attempt %d of 3\n", display.c_str(),
                 code, attempt);
  }
  return {};
}
