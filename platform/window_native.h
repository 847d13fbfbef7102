// platform/ only: the library objects behind the window, for the screen's present.
#pragma once

#include <SDL.h>

// Null while no window is open.
SDL_Renderer* WindowNativeRenderer();
// The one 1024 x 768 streaming texture every present goes through.
SDL_Texture* WindowNativeScreenTexture();
