// What only tests and benchmarks use of the platform: the virtual clock, the present hook, injected
// input, the fake music output, the message box's hooks, failing conversions, and picture writing. Link
// the platform_test_doors library, which also holds the tests' twin of the seam (platform/seam.h) that
// these doors steer; the game links the plain twin, and its public headers declare none of this.
#pragma once

#include <cstdint>

#include "platform/screen/surface.h"
#include "platform/screen/window.h"

// From now on the clock reads `start` and moves only by sleeps and advances.
void ClockUseVirtual(std::uint32_t start);
void ClockUseReal();
// Virtual mode only: moves the count forward without a sleep (the world's time passing).
void ClockAdvance(std::uint32_t milliseconds);

// Called with every presented frame, window or not. Null removes it.
void ScreenSetPresentHook(void (*hook)(const Surface& frame));
// From the next window on, windows are made width x height, as if that were the desktop's size (and
// --window's); 0, 0 gives the choice back.
void WindowMakeAtSize(std::int32_t width, std::int32_t height);
// Asks the open window for a new size, as a player's resize does (its events come with the next pump).
bool WindowResize(std::int32_t width, std::int32_t height);

// Called before the window's connection closes (a test's read-back lets go of the window). Null removes it.
void WindowSetClosingHook(void (*hook)());
// The frame painter's look (platform/seam.h): whole gives a surface of like's size to compose the whole
// frame on again (null: no look), composed then sees the frame drawn in part, shown follows each
// present of a frame. Nulls remove them.
void FrameSetCheck(Surface* (*whole)(const Surface& like), void (*composed)(const Surface& partly),
                   void (*shown)());

// Sees, and may change, the rectangles of every present before they are sent (clipped to the screen):
// returns how many to send, at most capacity. Tests put faults in what reaches the window this way.
// Null removes it.
void ScreenSetTouchedFilter(int (*filter)(SurfaceRect* rects, int count, int capacity));

// Queued behind the input already waiting, as if it came from the system.
void WindowInjectMessage(const Message& message);

// Sees the title and the text of every box as given, in every mode. Null removes it.
void MessageBoxSetHook(void (*hook)(const char* title, const char* text));
// flag: from now on every box returns at once, as if the player had closed it (shown nowhere).
void MessageBoxAnswerAtOnce(std::int32_t flag);
// Called once a box is up and drawn, with where it stands and what it shows
// (platform/screen/message_box_internal.h). Null removes it.
struct MessageBoxShown;
void MessageBoxSetShownHook(void (*hook)(const MessageBoxShown& shown));

// flag: makes every copy of a picture into a surface fail as when memory runs out.
void BitmapFailConversions(std::int32_t flag);
// Fills a surface with one colour (0x00RRGGBB): tests and benchmarks make their plain pictures this way.
void SurfaceFill(Surface& target, std::uint32_t color);
// Writes a surface as a 24-bit BMP: tests and benchmarks make their pictures this way.
bool SurfaceSaveBitmap(const Surface& surface, const char* file);
// Writes a surface as an 8-bit RGB PNG (libpng), as the large set is stored.
bool SurfaceSavePng(const Surface& surface, const char* file);
// The library's own keyed scaler, for the benchmark's comparison only (measured ~14 ms for 100 gems).
bool SurfaceBlitScaledByLibrary(Surface& target, SurfaceRect destination, const Surface& source,
                                SurfaceRect sourceRect);

// From the next open on, the music goes to a fake sink that keeps real time and has a probe.
void MusicUseFakeSink();
// What the probe has seen since the last reset: decoded frames (stereo, 44100 Hz) and the largest
// magnitude of a 16-bit sample.
struct MusicProbe {
  std::uint64_t frames;
  std::int32_t peak;
};
MusicProbe MusicReadProbe();
void MusicResetProbe();
// From the next open on, the fake sink takes the music as fast as it is decoded instead of in real time,
// and keeps the first `frames` stereo frames it is given (interleaved) in `into` while the probe counts
// on. Null: real time again, nothing kept.
void MusicRecordFast(std::int16_t* into, std::uint64_t frames);
