// The entry function's work: start, the frames of the game until it ends, the
// results screen, shutdown. Returns the exit code.
#pragma once

#include "app/game_options.h"

int RunGame(const GameOptions& options = GameOptions{});
