// platform/ only: how a frame reaches the window. Two ways: the window's own surface (on X11 shared
// memory, no GL; only the changed rectangles are scaled and sent), or, where the driver has no surface
// of its own or one we cannot write directly, a renderer with one streaming texture.
// TESSALY_PRESENT=surface or TESSALY_PRESENT=renderer in the environment asks for one way (tests force
// each; a surface that cannot be had still falls back to the renderer). One line on standard error at
// start names the way in use.
#pragma once

#include <SDL.h>

#include "platform/screen/letterbox_internal.h"
#include "platform/screen/screen.h"
#include "platform/screen/surface.h"

enum class PresentWay { None, WindowSurface, Renderer };

// Picks the way for the new window and clears it black; false when neither works.
bool PresentStart(SDL_Window* window);
void PresentStop();
PresentWay PresentWayInUse();
// The next present shows the whole frame and the bars (expose, resize, focus return, mapped again).
void PresentRequestWhole();
// The window has a new size: the letterbox is measured again from it, for the clicks and the next present.
void PresentResized();
// Taken by the screen: true once after a request (and after the start).
bool PresentTakeWholeRequest();
// A back buffer width x height drawn straight on the pixels the display server reads, where the window
// shows such a frame as it is (1024 x 768 on a window of that size, the own shared image); null
// otherwise. Forgotten before it is deleted.
Surface* PresentLendBackBuffer(int width, int height);
void PresentForgetBackBuffer(const Surface* frame);
// A click's window position into logical coordinates: the logical pixel that window pixel shows.
void PresentToLogical(std::int32_t& x, std::int32_t& y);
// Shows frame (1024 x 768): whole, or only the logical rectangles given.
void PresentShow(const Surface& frame, const SurfaceRect* changed, int count, bool whole);
// The same for one changed rectangle that draw (screen.h) has still to draw, band by band.
void PresentShowInBands(const Surface& frame, const SurfaceRect& changed, ScreenBandDraw draw, void* context);

// Reads the window back and compares it with expected scaled (platform/screen/screen.h).
bool PresentCompareShown(const Surface& expected, ScreenMismatch& mismatch);

// The window as the display server holds it, against expected scaled into box; exact: every window
// pixel, else all but those whose centre lies exactly between two logical pixels (a GL renderer's
// sampler takes the upper one there, the rule the lower).
// False when the window cannot be read (not X11).
bool PresentReadBackAndCompare(SDL_Window* window, const Letterbox& box, bool exact, const Surface& expected,
                               ScreenMismatch& mismatch);
// Lets the read-back's image go, before the window's connection closes.
void PresentReadBackStop();

// The two ways (present_surface.cpp, present_renderer.cpp), behind the functions above.
bool PresentSurfaceStart(SDL_Window* window);
Surface* PresentSurfaceLend(int width, int height);
void PresentSurfaceForget(const Surface* frame);
void PresentSurfaceShow(const Surface& frame, const SurfaceRect* changed, int count, bool whole);
void PresentSurfaceShowInBands(const Surface& frame, const SurfaceRect& changed, ScreenBandDraw draw, void* context);
void PresentSurfaceToLogical(std::int32_t& x, std::int32_t& y);
void PresentSurfaceResized();
void PresentSurfaceStop();
bool PresentSurfaceCompareShown(const Surface& expected, ScreenMismatch& mismatch);
bool PresentRendererStart(SDL_Window* window);
void PresentRendererShow(const Surface& frame, const SurfaceRect* changed, int count, bool whole);
void PresentRendererToLogical(std::int32_t& x, std::int32_t& y);
void PresentRendererResized();
void PresentRendererStop();
bool PresentRendererCompareShown(const Surface& expected, ScreenMismatch& mismatch);
