// platform/ only: how the window arms the display-loss watch (platform/screen/display_loss.cpp).
#pragma once

// Takes the X library's fatal-error handlers, once the window stands on X11.
void DisplayLossWatchX11();
// Starts, once per process, the watch that keeps the score and ends the game when an end signal is not
// answered by the results screen within a few seconds (a frozen X server holds the frame loop).
void DisplayLossWatchEndSignals();
