// The two full-screen pictures, 1024 x 768 at scale 1 and k times that at scale k: the play field under every
// frame and the results screen. The ...Sized forms draw the same picture stretched to any width x height.
#pragma once

#include "tools/picture.h"

// Board cells checkered at (265, 9), 75 px each; the light side panel with the HUD labels.
Picture ScreenBackgroundPicture(int scale);
Picture ScreenBackgroundPictureSized(int width, int height);

// "Game over", labels above the light rows of the final score and the best result, and the closing note.
Picture ScreenResultsPicture(int scale);
Picture ScreenResultsPictureSized(int width, int height);
