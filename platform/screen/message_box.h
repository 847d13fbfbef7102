// The blocking warning box over SDL's simple message box, shown before any window exists; it
// returns when the player closes it (at once in the tests' virtual time).
#pragma once

#include <string>

// Blocks until closed; when no box can be shown (no display) the text goes to standard error instead.
void MessageBoxWarning(const char* title, const char* text);

// The text as the box shows it: tabs expanded with blanks to the next multiple of 8 columns (the
// library's box draws a tab as a stray glyph), bytes that are not UTF-8 read as ISO 8859-1.
std::string MessageBoxLayoutText(const char* text);
