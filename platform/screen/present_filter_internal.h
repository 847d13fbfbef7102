// platform/ only: the present's scaling of a frame composed at a compose scale above 1 (k times 1024 x 768)
// down or up to the letterbox's picture: pixman's bilinear filter, pixel for pixel, over only the window
// pixels a change can reach.
#pragma once

#include <SDL.h>

#include "platform/screen/letterbox_internal.h"
#include "platform/screen/surface.h"

// Window pixels [left, right) x [top, bottom) of box's picture in target, from frame filtered.
void PresentFilterScale(SDL_Surface* target, const Letterbox& box, const Surface& frame, const WindowRect& pixels);
// The window pixels whose filtered value can depend on the frame pixels of changed (logical, whatever the
// frame's k): its image in the picture, one pixel wider on every side for the filter's reach, inside the
// picture.
WindowRect PresentFilterReach(const Letterbox& box, const SurfaceRect& changed);
// The first window row from `from` (up to `to`) whose filtered value needs a frame row at or below
// frameRows: the rows above it can be filtered once the frame's rows above frameRows are drawn.
int PresentFilterRowsReady(const Letterbox& box, const Surface& frame, int frameRows, int from, int to);
// Forgets the filter's tables (at the present's stop).
void PresentFilterStop();
