// The name the desktop knows the game by: the window's class (which the desktop entry's
// StartupWMClass matches) and the name and role its sound streams carry in the volume mixer.
#pragma once

// Before the window and the sound open. `name` is the executable's (the window class), `title` the
// one people read ("Tessaly"). Settings already in the environment win.
void IdentitySet(const char* name, const char* title);
