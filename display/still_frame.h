// A still frame: the board at rest, its selection mark, then the four numbers. While board and
// selection stay as they were and nothing else was drawn on the back buffer since the last still frame,
// only the numbers can differ: the boxes of those that changed are restored from the background and
// written again instead of composing the whole 3 MB frame and 100 gems.
#pragma once

#include <cstdint>

#include "display/hud.h"
#include "game/board.h"

class DisplayDevice;
class Surface;

struct StillScene {
  std::int32_t cells[CellCount];
  std::int32_t column;  // the selection, -1 for none
  std::int32_t row;
};

class StillFrame {
 public:
  // True when the back buffer holds scene, composed whole, and nothing has written on it since.
  bool Holds(const DisplayDevice& device, const StillScene& scene) const;
  // After a still frame was composed on the back buffer (whole, or its numbers only) with hud written.
  void Remember(const DisplayDevice& device, const StillScene& scene, const HudText& hud);
  // The numbers the remembered frame shows.
  const HudText& Hud() const { return hud; }
  void Forget() { surface = nullptr; }

 private:
  StillScene shown{};
  HudText hud{};
  const Surface* surface = nullptr;  // the back buffer it was composed on; null: none
  std::uint32_t version = 0;         // the back buffer's version right after
};
