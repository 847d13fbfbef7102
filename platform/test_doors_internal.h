// platform/ only: the state behind the test doors (platform/test_doors.h), which the doors write and
// the tests' twin of the seam (seam_doors.cpp) reads. Linked into tests and benchmarks alone.
#pragma once

#include <cstdint>

class Surface;
struct MessageBoxShown;
struct SurfaceRect;
typedef struct _GstElement GstElement;

struct TestDoors {
  std::int32_t clockVirtual;  // flag: the clock reads clockTicks and moves only by sleeps and advances
  std::uint32_t clockTicks;
  void (*presentHook)(const Surface& frame);
  int (*touchedFilter)(SurfaceRect* rects, int count, int capacity);
  void (*closingHook)();
  Surface* (*frameWhole)(const Surface& like);
  void (*frameComposed)(const Surface& partly);
  void (*frameShown)();
  void (*messageBoxHook)(const char* title, const char* text);
  void (*messageBoxShownHook)(const MessageBoxShown& shown);
  std::int32_t messageBoxAtOnce;  // flag: every box returns at once, as if the player had closed it
  std::int32_t failConversions;    // flag: every BitmapCopyTo fails as when memory runs out
  GstElement* (*makeMusicSink)();  // the audio sink of a new playbin; null leaves playbin's own choice
  std::int32_t windowWidth;        // both above 0: the size the next window is made at, as if the desktop's
  std::int32_t windowHeight;
};

extern TestDoors testDoors;
