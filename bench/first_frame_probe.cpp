// Waits until the screen shows something at one logical point and prints how many milliseconds that
// took since the probe started: one 1 x 1 image read from the server a millisecond, no whole-screen grab.
// Usage: first_frame_probe LOGICAL_X LOGICAL_Y [TIMEOUT_MS]   (DISPLAY from the environment)
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "game/screen_layout.h"

int main(int argc, char** argv) {
  const auto start = std::chrono::steady_clock::now();
  if (argc < 3) {
    std::fprintf(stderr, "usage: first_frame_probe LOGICAL_X LOGICAL_Y [TIMEOUT_MS]\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "first_frame_probe: no display\n");
    return 1;
  }
  const Window root = DefaultRootWindow(display);
  const int width = DisplayWidth(display, DefaultScreen(display));
  const int height = DisplayHeight(display, DefaultScreen(display));
  // Where the logical point lies with the 1024 x 768 screen letterboxed into the desktop.
  const double scale = width * double{ScreenHeight} <= height * double{ScreenWidth} ? width / double{ScreenWidth}
                                                                                    : height / double{ScreenHeight};
  const int x = static_cast<int>((width - ScreenWidth * scale) / 2 + (std::atoi(argv[1]) + 0.5) * scale);
  const int y = static_cast<int>((height - ScreenHeight * scale) / 2 + (std::atoi(argv[2]) + 0.5) * scale);
  const long timeout = argc > 3 ? std::atol(argv[3]) : 30000;
  for (;;) {
    XImage* image = XGetImage(display, root, x, y, 1, 1, AllPlanes, ZPixmap);
    const unsigned long pixel = image != nullptr ? XGetPixel(image, 0, 0) & 0xFFFFFF : 0;
    if (image != nullptr) XDestroyImage(image);
    const long elapsed = static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
    if (pixel != 0) {
      std::printf("%ld\n", elapsed);
      return 0;
    }
    if (elapsed > timeout) {
      std::fprintf(stderr, "first_frame_probe: nothing at %d,%d after %ld ms\n", x, y, elapsed);
      return 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}
