// platform/ only: whether the X server has sent the window anything, asked with one non-blocking read of
// SDL's own connection, so that a frame without input skips SDL's whole pump (its flush, polls and reads
// of the connection, most of the idle frame's system calls).
#pragma once

#include <SDL.h>

// Watches window's connection when it stands on X11; elsewhere nothing is watched.
void X11PendingWatch(SDL_Window* window);
void X11PendingStop();
// Whether SDL should pump now: an event is waiting, nothing is watched, or SDL's last pump is
// X11PumpAtLeastEvery ms old (its own timed work: a focus change it holds back, the screen saver).
bool X11PendingWantsPump();
// SDL has just pumped.
void X11PendingPumped();
