// What the game chose to run with (the video driver, the window's size, the way of presenting, the
// audio driver, the music), said on standard error only when asked: --verbose or TESSALY_VERBOSE=1, for
// a fault report. A normal start says nothing.
#pragma once

// Once, before the window opens: on when the command line asks, or when TESSALY_VERBOSE is set to
// anything but "" or "0".
void VerboseStart(bool asked);
bool VerboseOn();
// One line, "tessaly: " and the formatted text, when on; nothing otherwise.
void VerboseSay(const char* format, ...) __attribute__((format(printf, 1, 2)));
