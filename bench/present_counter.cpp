// Counts the frames a window shows on the board: the X server's damage reports of the window, grouped
// into one frame while their time stamps are at most 1 ms apart (one present sends its rectangles back
// to back, frames are at least a pause apart), and counted when a rectangle of the frame reaches the board. The
// time number's frames at rest touch only the panel left of it, so the count is the zoom's and the moves'
// frames alone.
// Usage: present_counter WINDOW_ID MILLISECONDS   counts for that long after the first damage and prints
//        "frames=N rectangles=M"                  (DISPLAY from the environment; the window letterboxed)
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "game/screen_layout.h"

namespace {

using Clock = std::chrono::steady_clock;

// The board's left edge in the window's pixels, by the picture's rule: the shorter side decides.
int BoardLeft(Display* display, Window window) {
  XWindowAttributes attributes{};
  XGetWindowAttributes(display, window, &attributes);
  const double w = attributes.width, h = attributes.height;
  const bool narrower = w * ScreenHeight <= h * ScreenWidth;
  const double scale = narrower ? w / ScreenWidth : h / ScreenHeight;
  const double left = narrower ? 0 : (w - ScreenWidth * scale) / 2;
  return static_cast<int>(left + BoardOriginX * scale);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: present_counter WINDOW_ID MILLISECONDS\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "present_counter: no display\n");
    return 1;
  }
  int eventBase = 0, errorBase = 0;
  if (!XDamageQueryExtension(display, &eventBase, &errorBase)) {
    std::fprintf(stderr, "present_counter: the server has no DAMAGE extension\n");
    return 1;
  }
  const auto window = static_cast<Window>(std::strtoul(argv[1], nullptr, 0));
  const auto span = std::chrono::milliseconds(std::atol(argv[2]));
  const int boardLeft = BoardLeft(display, window);
  XDamageCreate(display, window, XDamageReportRawRectangles);
  XFlush(display);

  // Frames are told apart by the server's own time stamps (milliseconds), so a counter that reads its
  // events late on a loaded machine still sees them as the server sent them.
  long frames = 0, rectangles = 0;
  bool started = false, frameOnBoard = false;
  Time first = 0, last = 0;
  Clock::time_point end{};
  pollfd connection{ConnectionNumber(display), POLLIN, 0};
  while (!started || Clock::now() < end) {
    if (XPending(display) == 0) {
      poll(&connection, 1, 5);
      continue;
    }
    XEvent event;
    XNextEvent(display, &event);
    if (event.type != eventBase + XDamageNotify) continue;
    const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
    if (!started) {
      started = true;
      first = last = damage.timestamp;
      end = Clock::now() + span + std::chrono::milliseconds(500);  // the server's reports still on their way
    }
    if (damage.timestamp - first > static_cast<Time>(span.count())) continue;
    if (damage.timestamp - last > 1) {  // a new frame
      frames += frameOnBoard ? 1 : 0;
      frameOnBoard = false;
    }
    last = damage.timestamp;
    ++rectangles;
    if (damage.area.x + damage.area.width > boardLeft) frameOnBoard = true;
  }
  if (frameOnBoard) ++frames;
  std::printf("frames=%ld rectangles=%ld\n", frames, rectangles);
  return 0;
}
