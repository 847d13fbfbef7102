// The entry function's work: start, the frames of the game until it ends, the
// results screen, shutdown. Returns the exit code.
#pragma once

int RunGame();
