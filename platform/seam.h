// The seam between the game and its tests: the few points where a test sees or steers the program (the
// clock, the window's size, the frames presented, the message box, the music's output, a picture's
// conversion). The game links the plain twin (seam_plain.cpp: nothing seen, nothing steered); the tests
// and benchmarks link the test doors (platform/test_doors.h) instead, which define the same functions.
// Any layer may call them; each answers at once.
#pragma once

#include <cstdint>

class Surface;
struct SurfaceRect;
struct MessageBoxShown;
typedef struct _GstElement GstElement;

// The clock: true when it is virtual, ticks then its count. Plain: false.
bool SeamClockNow(std::uint32_t& ticks);
// A sleep of the virtual clock, which moves its count instead; false (plain) when the clock is real.
bool SeamClockSleep(std::uint32_t milliseconds);
bool SeamClockSleepUntil(std::uint32_t deadline);

// The size a new window is made at in place of the desktop's; false (plain) for the desktop's own.
bool SeamWindowSize(std::int32_t& width, std::int32_t& height);
// True when the next copy of a picture is to fail as when memory runs out. Plain: false.
bool SeamConversionFails();

// A frame about to be presented (with a window or without), and the logical rectangles about to be sent
// of it: returns how many to send, at most capacity. Plain: count, the frame unseen.
void SeamPresenting(const Surface& frame);
int SeamTouched(SurfaceRect* rects, int count, int capacity);
// The window's connection is about to close. Plain: nothing.
void SeamWindowClosing();

// The frame painter's look: a surface of like's size to compose the whole frame on again, or null
// (plain) when nothing looks; then the frame drawn in part, and the frame presented.
Surface* SeamFrameWhole(const Surface& like);
void SeamFrameComposed(const Surface& partly);
void SeamFrameShown();

// A box about to show: true when it is answered at once, as if the player had closed it. Plain: false.
bool SeamMessageBox(const char* title, const char* text);
// A box up and drawn.
void SeamMessageBoxShown(const MessageBoxShown& shown);

// The audio sink of a new music pipeline; null (plain) leaves the pipeline's own choice.
GstElement* SeamMusicSink();
