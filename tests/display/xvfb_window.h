// What the tests of the real window under an X server of their own share: the pattern they present and
// a pump that lets the server and the window catch up.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/screen/window.h"
#include "platform/system/clock.h"

inline std::uint32_t Pattern(int x, int y) {
  return static_cast<std::uint32_t>(((x * 7) & 0xFF) << 16 | ((y * 5) & 0xFF) << 8 | ((x ^ y) & 0xFF));
}

// Lets the server and the window catch up, keeping what arrived.
inline std::vector<Message> PumpFor(int milliseconds) {
  std::vector<Message> seen;
  for (int waited = 0; waited < milliseconds; waited += 10) {
    Message message{};
    while (WindowPeekMessage(message)) seen.push_back(message);
    ClockSleep(10);
  }
  return seen;
}
