// platform/ only: how a frame reaches the window: through the window's own surface on every driver (on
// X11 shared memory with the server, no GL), its picture area being the back buffer the frame is
// composed on, so a present copies nothing and sends only the changed rectangles. The surface is had
// again only after the window changed size, once the back buffer over the old one is gone.
#pragma once

#include <SDL.h>

#include "platform/screen/letterbox_internal.h"
#include "platform/screen/screen.h"
#include "platform/screen/surface.h"

// Takes the new window's surface and clears it black; false when the window has none we can write.
bool PresentStart(SDL_Window* window);
void PresentStop();
bool PresentStarted();
// The next present shows the whole frame and the bars (expose, resize, focus return, mapped again).
void PresentRequestWhole();
// The window has a new size (its letterbox already measured): its surface is stale until
// PresentBackBuffer has it again; until then nothing is sent.
void PresentResized();
// Taken by the screen: true once after a resize.
bool PresentTakeResize();
// Taken by the screen: true once after a request (and after the start).
bool PresentTakeWholeRequest();
// A back buffer over the window surface's picture area (the surface had again first when stale), or
// null when the window shows no picture (too small) or has no surface; scale is the letterbox's.
Surface* PresentBackBuffer(ScreenScale& scale);
// Sends frame (the back buffer): whole with its bars, or only the logical rectangles given.
void PresentShow(const Surface& frame, const SurfaceRect* changed, int count, bool whole);

// The window and its letterbox when what it shows can be read: a picture in a surface that is not stale.
bool PresentShownWindow(SDL_Window*& window, Letterbox& box);
