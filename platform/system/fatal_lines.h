// What a player must read when the game cannot start: each line written on standard error as it is said,
// and kept, so that the start-up's end can show them all at once in a box when nobody reads that
// standard error (a game started from the desktop's menu).
#pragma once

// Writes "tessaly: <words>" and a line end on standard error, and keeps the words (up to 8 lines of
// 1 kB; the rest is only written).
void FatalLinesSay(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The lines kept so far, each ending in a line feed; "" when none was said.
const char* FatalLinesText();
// Whether standard error is a terminal, where a player already sees the lines.
bool FatalLinesSeenOnTerminal();
