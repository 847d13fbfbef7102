// platform/ only: the library objects behind the window, for the screen's present.
#pragma once

#include <SDL.h>

// Null while no window is open.
SDL_Renderer* WindowNativeRenderer();
// The one 1024 x 768 streaming texture every present goes through.
SDL_Texture* WindowNativeScreenTexture();
// True under SDL's dummy video driver (headless tests): a present there reaches no one, so it stops
// at the test hook instead of rendering a frame nobody sees (about 2 ms of a 3.5 ms test frame).
bool WindowNativeShowsNothing();
