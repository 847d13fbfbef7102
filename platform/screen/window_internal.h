// platform/ only: what the screen, the present and the test doors ask of the window.
#pragma once

#include "platform/screen/window.h"

bool WindowIsOpen();
// True under SDL's dummy video driver (headless tests): a present there reaches no one, so it stops
// at the test hook instead of rendering a frame nobody sees (about 2 ms of a 3.5 ms test frame).
bool WindowShowsNothing();
// Facts of the window's events, each true once after it happened: its size changed (its letterbox is
// measured again at once), and it lost what it showed (an expose, a map, a focus return, a resize).
bool WindowTakeResized();
bool WindowTakeExposed();
// Takes what the system holds for the window into the game's queue without handing anything out:
// input made while the game takes none (its animations) waits there, in order, for the next pump.
// Left in the system's hands until the first pump, a click made before the window's first events are
// read is lost (seen under Xvfb), and a desktop may take an unread window for a hung one.
void WindowCollectEvents();
// The same from a present: skipped when the frame's pump took them since the last present, so an
// ordinary frame looks at the connection once, while an animation, which takes no input, still does
// every frame.
void WindowCollectEventsOncePerFrame();
// Queues message behind the input the system already holds, as if it came from the system.
void WindowQueueMessage(const Message& message);
// The video driver in use, by the kinds the platform treats apart.
enum class VideoDriver { Absent, X11, Dummy, Offscreen, Other };  // no "None": Xlib defines it
VideoDriver WindowVideoDriver();
// The open window's size in pixels; false without a window.
bool WindowSizeInPixels(int& width, int& height);
// Asks the window for a size in pixels; false without a window.
bool WindowSetSizeInPixels(int width, int height);
