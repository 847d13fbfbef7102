// The entry function's work: start, the frames of the game until it ends, the
// results screen, shutdown. Returns the exit code.
#pragma once

#include <cstdint>

// window: 1 for a window of its own (1024 x 768 at start, resizable) instead of the whole screen.
int RunGame(std::int32_t window = 0);
