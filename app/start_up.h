// Start-up and shutdown: the introductory message, the window, the audio, the
// display and the five long-lived objects, and their end in a fixed order.
#pragma once

#include "app/game_options.h"

class HudFont;

// The game window's title: the desktop shows it, and the tests find the window by it.
inline constexpr const char* WindowTitle = "Quillmark Tessaly";

// False when the game cannot be played: no window could be opened, a picture is
// missing, or one of the five objects could not be made (each said on standard error).
// ShutDown is due either way and ends whatever was made.
// font is drawn, before the box, at the scale the window is to have.
bool StartUp(const GameOptions& options, HudFont& font);
// After the window changed size: the back buffer made again, the pictures made and the font drawn again
// for the new scale (only those in use: the background in play, the results picture on the results
// screen). True when that happened: the caller draws the next frame whole.
bool FollowWindowSize(HudFont& font);
int ShutDown();
