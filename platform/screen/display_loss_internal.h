// platform/ only: how the window arms the display-loss watch (platform/screen/display_loss.cpp).
#pragma once

// Takes the X library's fatal-error handlers, once the window stands on X11.
void DisplayLossWatchX11();
