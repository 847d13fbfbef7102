// platform/ only: the end signals as the window sees them (platform/system/process.cpp).
#pragma once

// From WindowOpen to WindowClose an end signal is a close request, which the pump hands out as a Close
// message; before the window opens it ends the process by the signal, after the window closed (the
// results shown, the score kept) it ends it with status 0, as the close would have.
void ProcessCatchEndSignals(bool catchThem);
bool ProcessTakeCloseRequest();
// Blocks until an end signal comes while the window is open (the display-loss watch's thread).
void ProcessAwaitEndSignal();
// Takes one that came meanwhile, without blocking; false when none did.
bool ProcessTakeEndSignal();
