// platform/ only: what the screen, the present and the test doors ask of the window.
#pragma once

#include "platform/screen/window.h"

// True under SDL's dummy video driver (headless tests): a present there reaches no one, so it stops
// at the test hook instead of rendering a frame nobody sees (about 2 ms of a 3.5 ms test frame).
bool WindowShowsNothing();
// Takes what the system holds for the window into the game's queue without handing anything out:
// input made while the game takes none (its animations) waits there, in order, for the next pump.
// Left in the system's hands until the first pump, a click made before the window's first events
// were read was lost (seen under Xvfb), and a desktop may take an unread window for a hung one.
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
