// The process's own set-up, made first thing in main: standard descriptors and signals a game can live with.
#pragma once

#include <cstdint>

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed, so that no later connection (the
// display's) takes one of those numbers and receives what a library writes to standard error; ignores
// SIGPIPE, so a standard error that is a closed pipe loses the lines instead of killing the game; and
// takes SIGTERM, SIGINT and SIGHUP (a closed terminal), each left ignored where it was ignored at start
// (nohup, a background job). Until the window opens they end the process as always, with nothing yet to
// keep; from then on each is a close request, which ends the game as closing the window does. Large
// blocks are given back to the system when freed, and every thread allocates from the one heap.
void ProcessPrepare();
// How many end signals came while the window was open, counted up to 2: after one the game ends within
// a few seconds, after a second at once (a close through the window shows the whole results screen).
std::uint32_t ProcessEndSignalCount();
// Gives the heap's free pages back to the system: once start-up's temporaries are freed, so that they
// are not counted as the game's memory while it plays.
void ProcessReleaseFreedMemory();
