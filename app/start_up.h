// Start-up and shutdown: the introductory message, the window, the audio, the
// display and the five long-lived objects, and their end in a fixed order.
#pragma once

// False when the game cannot be played: no window could be opened, or one of the
// five objects could not be made (each said on standard error). ShutDown is due
// either way and ends whatever was made.
bool StartUp();
int ShutDown();
