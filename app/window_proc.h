// The window procedure: turns key releases, timer ticks and mouse releases into
// calls on the game rules and the audio. Runs only inside the main loop's pump.
#pragma once

#include <cstdint>

struct Message;

void WindowProc(const Message& message);

// The board cell under a mouse position, in unsigned arithmetic: a position left
// of or above the board wraps to a huge quotient and is refused like one beyond it.
bool BoardCellAt(std::int32_t x, std::int32_t y, std::int32_t& column, std::int32_t& row);
