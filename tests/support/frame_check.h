// The check mode: every frame the painter draws in part is also composed whole on a surface of its own;
// the back buffer is compared with it pixel for pixel, and so is what the window shows once the frame
// was presented (read back from the display server, the picture in its letterbox). A difference is
// named on standard error and counted. Off unless asked for (tests run whole games with it on); the
// painter reaches it through the seam (platform/seam.h), so the game holds none of it.
#pragma once

class Surface;

// Makes (or frees) the check surface (3 MB at 1x, the back buffer's size at any other scale); the counts
// start again at 0.
void FrameCheckSetEnabled(bool enabled);
bool FrameCheckEnabled();
// Where the whole composition of the current frame goes, of like's size (a back buffer at any scale).
Surface* FrameCheckSurface(const Surface& like);
// The back buffer as drawn in part against the whole composition.
void FrameCheckCompareBackBuffer(const Surface& partly);
// What the window shows against the whole composition; nothing where no window can be read back.
void FrameCheckCompareScreen();
int FrameCheckCompared();          // frames compared since enabled
int FrameCheckDiffering();         // of which the back buffer differed
int FrameCheckScreensCompared();   // screens read back and compared
int FrameCheckScreensDiffering();  // of which the window showed something else
