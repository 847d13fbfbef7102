// The end of the game when its display goes away (the X server ends, another client kills or destroys
// the window) or stops answering (an end signal the frame loop does not take within 6 s, or within
// 0.5 s of a second one: the X server frozen): the X library would end the process from inside its
// error handler with the game's state lost, so a callback registered here runs first, then a message
// goes to standard error and the process exits with status 1.
#pragma once

// The callback for a lost display; null for none. It must not touch the window or the display, and it
// may run on another thread while the game's is stuck in a call to the display: it reads the game's
// state, never changes it.
void DisplayLossSetCallback(void (*onLoss)());
