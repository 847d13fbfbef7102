// The end of the game when its display goes away (the X server ends, another client kills or destroys
// the window): the X library would end the process from inside its error handler with the game's state
// lost, so a callback registered here runs first, then a message goes to standard error and the
// process exits with status 1.
#pragma once

// The callback for a lost display; null for none. It must not touch the window or the display.
void DisplayLossSetCallback(void (*onLoss)());
