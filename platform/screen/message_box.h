// The game's own warning box: a small window of its own, centred on the desktop and as much larger as
// the game's picture is there, with the text, a warning sign and one OK button that has the focus.
// Return, Space, Escape, a click on OK or the window's close close it.
#pragma once

#include <cstdint>
#include <string>

#include "geometry/compose_scale.h"

// The box's face, which it fills around the warning sign; the sign's pictures are painted on it (0x00RRGGBB).
inline constexpr std::uint32_t MessageBoxFaceColour = 0xF0F0F0;

// The warning sign: its 1x picture file (a square of side pixels, a BMP) and a larger one (a PNG), from which
// it is made at the box's size; the 1x one when the larger is missing or damaged. Without them the box shows
// no sign.
struct MessageBoxIcon {
  const char* file;
  const char* largeFile;
  int side;
};

// Blocks until closed, and leaves nothing behind (window, font, pictures). False, at once, when no box
// can be shown: no display, or a video driver that shows nobody.
bool MessageBoxShow(const char* title, const char* text, const MessageBoxIcon* icon);
// The same; when no box can be shown, the title and the text go to standard error instead.
void MessageBoxWarning(const char* title, const char* text, const MessageBoxIcon* icon);

// The text as the box shows it: tabs expanded with blanks to the next multiple of 8 columns, bytes that
// are not UTF-8 read as ISO 8859-1; UTF-8.
std::string MessageBoxLayoutText(const char* text);
