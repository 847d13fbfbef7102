// Plays the game as a player would for the benchmark: reads the board off the screen (one row of pixels
// through each row of cells, three samples a cell; equal samples, equal kinds), finds a move that
// scores and clicks its two cells with xdotool, then waits before the next one.
// Usage: play_driver still TIMEOUT_MS        waits for a board standing still; prints the milliseconds
//        play_driver play SECONDS PERIOD_MS  a scoring move every PERIOD_MS for SECONDS; prints the moves
// (DISPLAY from the environment; the game letterboxed on the whole screen.)
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <string>
#include <thread>

#include "game/board.h"
#include "game/screen_layout.h"
#include "tests/support/board_moves.h"

namespace {

using Clock = std::chrono::steady_clock;
using Samples = std::array<std::uint32_t, CellCount * 3>;

constexpr int SampleOffset = CellSize / 4;  // logical pixels left and right of a cell's centre

struct ScreenView {
  Display* display;
  Window root;
  double scale;
  int left, top;

  int WindowX(int logical) const { return left + static_cast<int>((logical + 0.5) * scale); }
  int WindowY(int logical) const { return top + static_cast<int>((logical + 0.5) * scale); }
};

bool Open(ScreenView& screen) {
  screen.display = XOpenDisplay(nullptr);
  if (screen.display == nullptr) return false;
  const int number = DefaultScreen(screen.display);
  const int width = DisplayWidth(screen.display, number), height = DisplayHeight(screen.display, number);
  screen.root = DefaultRootWindow(screen.display);
  // The picture's rule: the shorter side decides, the picture in the middle.
  screen.scale = width * double{ScreenHeight} <= height * double{ScreenWidth} ? width / double{ScreenWidth}
                                                                              : height / double{ScreenHeight};
  screen.left = static_cast<int>((width - ScreenWidth * screen.scale) / 2);
  screen.top = static_cast<int>((height - ScreenHeight * screen.scale) / 2);
  return true;
}

// The mean colour of the window pixels within three logical pixels either side of x: on a desktop of
// another size than 1024 x 768 each cell's gem is drawn at one of two sizes a window pixel apart, from
// pictures made for the window's scale, and a single pixel on a gem's shading may then differ by more
// than its kind's neighbours do.
std::uint32_t MeanAround(XImage* image, int x, double scale) {
  const int reach = ScreenWidth == static_cast<int>(ScreenWidth * scale) ? 1 : static_cast<int>(3 * scale);
  std::uint32_t sum[3] = {};
  std::uint32_t count = 0;
  for (int at = x - reach; at <= x + reach; ++at, ++count) {
    const auto pixel = static_cast<std::uint32_t>(XGetPixel(image, at, 0));
    for (int c = 0; c < 3; ++c) sum[c] += (pixel >> (8 * c)) & 0xFF;
  }
  return (sum[0] / count) | (sum[1] / count) << 8 | (sum[2] / count) << 16;
}

bool Read(const ScreenView& screen, Samples& samples) {
  const int x0 = screen.WindowX(BoardOriginX);
  const int x1 = screen.WindowX(BoardOriginX + CellSize * BoardSize - 1) + 1;
  for (int row = 0; row < BoardSize; ++row) {
    const int y = screen.WindowY(BoardOriginY + CellSize * row + CellSize / 2);
    XImage* image =
        XGetImage(screen.display, screen.root, x0, y, static_cast<unsigned>(x1 - x0), 1, AllPlanes, ZPixmap);
    if (image == nullptr) return false;
    for (int column = 0; column < BoardSize; ++column) {
      const int centre = BoardOriginX + CellSize * column + CellSize / 2;
      for (int k = 0; k < 3; ++k) {
        const int x = screen.WindowX(centre + (k - 1) * SampleOffset) - x0;
        samples[(row * BoardSize + column) * 3 + k] = MeanAround(image, x, screen.scale);
      }
    }
    XDestroyImage(image);
  }
  return true;
}

// Two cells of one kind: their centre samples within a few levels per channel. On a desktop of another
// size each cell is drawn at its own size and sub-pixel phase (exactly equal at 1x), and the samples
// beside the centre may fall on a gem's edge or its sparkle, which that phase moves; the centre of every
// kind is well inside its gem and of a colour of its own.
bool SameKind(const std::uint32_t* a, const std::uint32_t* b) {
  constexpr int Tolerance = 24;
  for (int shift = 0; shift < 24; shift += 8) {
    const int d = static_cast<int>((a[1] >> shift) & 0xFF) - static_cast<int>((b[1] >> shift) & 0xFF);
    if (d > Tolerance || d < -Tolerance) return false;
  }
  return true;
}

// Kinds by like samples; false unless the screen shows exactly the game's kinds (a random board shows
// all of them; a zoomed frame shows more, or fewer where few cells are in sight).
bool KindsOf(const Samples& samples, Board& board) {
  std::array<int, GemKindCount> first{};  // a cell of each kind seen
  int kinds = 0;
  for (int cell = 0; cell < CellCount; ++cell) {
    int kind = 0;
    while (kind < kinds && !SameKind(&samples[first[kind] * 3], &samples[cell * 3])) ++kind;
    if (kind == kinds) {
      if (kinds == GemKindCount) return false;
      first[kinds++] = cell;
    }
    board.cells[cell] = kind;
  }
  return kinds == GemKindCount;
}

// A board with no line on it that reads the same `reads` times `pollMs` apart.
bool WaitStill(const ScreenView& screen, Board& board, int reads, int pollMs, Clock::time_point deadline) {
  Samples last{};
  int same = 0;
  while (Clock::now() < deadline) {
    Samples now{};
    if (Read(screen, now) && KindsOf(now, board) && board.CountMatches() == 0) {
      same = now == last ? same + 1 : 1;
      last = now;
      if (same >= reads) return true;
    } else {
      same = 0;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(pollMs));
  }
  return false;
}

void Click(const ScreenView& screen, int column, int row) {
  const int x = screen.WindowX(BoardOriginX + CellSize * column + CellSize / 2);
  const int y = screen.WindowY(BoardOriginY + CellSize * row + CellSize / 2);
  const std::string command =
      "xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1 >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) std::fprintf(stderr, "play_driver: xdotool failed\n");
}

}  // namespace

int main(int argc, char** argv) {
  const auto start = Clock::now();
  const bool still = argc == 3 && std::strcmp(argv[1], "still") == 0;
  const bool play = argc == 4 && std::strcmp(argv[1], "play") == 0;
  if (!still && !play) {
    std::fprintf(stderr, "usage: play_driver still TIMEOUT_MS | play_driver play SECONDS PERIOD_MS\n");
    return 2;
  }
  ScreenView screen{};
  if (!Open(screen)) {
    std::fprintf(stderr, "play_driver: no display\n");
    return 1;
  }
  Board board{};
  if (still) {
    if (!WaitStill(screen, board, 3, 20, start + std::chrono::milliseconds(std::atol(argv[2])))) {
      std::fprintf(stderr, "play_driver: no board came to rest\n");
      return 1;
    }
    std::printf("%ld\n",
                static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count()));
    return 0;
  }
  const auto end = start + std::chrono::seconds(std::atol(argv[2]));
  const auto period = std::chrono::milliseconds(std::atol(argv[3]));
  int moves = 0;
  int missed = 0;
  for (auto next = start; next < end; next += period) {
    std::this_thread::sleep_until(next);
    Move move{};
    if (!WaitStill(screen, board, 2, 50, end) || !FindMove(board, true, move)) {
      ++missed;
      continue;
    }
    Click(screen, move.column, move.row);
    Click(screen, move.toColumn, move.toRow);
    ++moves;
  }
  std::printf("moves=%d missed=%d\n", moves, missed);
  return moves > 0 ? 0 : 1;
}
