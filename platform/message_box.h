// The blocking warning box over SDL's simple message box, shown before any window exists; it
// returns when the player closes it. With the clock in virtual mode (tests) it returns at once.
#pragma once

#include <string>

// Blocks until closed; when no box can be shown (no display) the text goes to standard error instead.
// A hook, when set, sees the title and the text as given, in every mode.
void MessageBoxWarning(const char* title, const char* text);
void MessageBoxSetHook(void (*hook)(const char* title, const char* text));

// The text as the box shows it: tabs expanded with blanks to the next multiple of 8 columns (the
// library's box draws a tab as a stray glyph), bytes that are not UTF-8 read as ISO 8859-1.
std::string MessageBoxLayoutText(const char* text);
