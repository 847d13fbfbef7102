// platform/ only: on a window that shows the frame as it is (1024 x 768), the window's pixels are an
// image of our own in shared memory, on which the back buffer itself is drawn (PresentShmLend), so the
// frame is not held twice. It is sent with MIT-SHM on SDL's own connection (no second connection, no
// thread: a lost display ends the game through the one handler of display_loss.cpp), and the server's
// completion is waited for before the image is written again. On a window of another size, not on X11,
// on a visual that is not 24- or 32-bit TrueColor (or DirectColor) of our 0x00RRGGBB layout, or when the
// server refuses the memory, SDL's window surface is used instead. A resize after the start keeps the
// image, made anew at the new size.
#pragma once

#include <SDL.h>
#include <X11/Xlib.h>

class Surface;

// Makes the image for window at its size in pixels; false when this way cannot be had.
bool PresentShmStart(SDL_Window* window);
void PresentShmStop();
bool PresentShmInUse();
// The image as a surface to scale into, once the server has read what was sent before; made anew at
// the window's size in pixels when that changed. Null when it cannot be had.
SDL_Surface* PresentShmTarget(int width, int height);
// A back buffer over the image's own pixels when the image is width x height (a frame the window's
// size, shown as it is): frames are then drawn where the server reads them and a present copies
// nothing, and a send waits until the server has read them. Null when the image is of another size,
// not in use, or lent already. Before the image goes (a resize, the end) the back buffer is given a
// copy of its own.
Surface* PresentShmLend(int width, int height);
// The lent back buffer is about to be deleted (nothing else of it is kept).
void PresentShmForget(const Surface* surface);
// Sends rectangles of the image to the window and flushes, without waiting (but for a lent image).
void PresentShmSend(const SDL_Rect* rects, int count);
// Takes this way's completion events off the head of display's queue (they are nobody else's); true
// when another event stands there.
bool PresentShmOtherEventsQueued(Display* display);
