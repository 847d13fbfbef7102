// What a player sees when the game cannot start: the lines already said on standard error
// (platform/system/fatal_lines.h) shown again in the game's warning box, when that standard error is no
// terminal, so that a game started from the desktop's menu does not just vanish.
#pragma once

inline constexpr const char* StartFailureTitle = "Tessaly cannot start";

// Blocks until the box is closed; nothing when standard error is a terminal, nothing was said, or no box
// can be shown (no display: the lines alone). dataEntered: the data folder is the current one, where the
// sign's pictures are. Returns 1, the exit status of a game that could not start.
int StartFailureShow(bool dataEntered);
