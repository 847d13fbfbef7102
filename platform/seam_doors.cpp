// The seam as the tests link it (platform/seam.h): each point answers from the state the test doors set
// (platform/test_doors.h), and with nothing set answers as the game's plain twin does.
#include "platform/seam.h"
#include "platform/test_doors_internal.h"

// Every function below reads this one block, which starts out value-initialised: numbers and flags
// decide an answer, and a function pointer is called only once set. The three clock functions
// share clockTicks, so a sleep returns at once and the next SeamClockNow already shows the time as
// passed.
TestDoors testDoors{};

bool SeamClockNow(std::uint32_t& ticks) {
  if (testDoors.clockVirtual == 0) return false;
  ticks = testDoors.clockTicks;
  return true;
}

bool SeamClockSleep(std::uint32_t milliseconds) {
  if (testDoors.clockVirtual == 0) return false;
  testDoors.clockTicks += milliseconds;  // unsigned: wraps at 2^32 like the real count
  return true;
}

bool SeamClockSleepUntil(std::uint32_t deadline) {
  if (testDoors.clockVirtual == 0) return false;
  const std::uint32_t ahead = deadline - testDoors.clockTicks;  // unsigned: survives the wrap
  // Half the range splits ahead from past: at 0xFFFFFFF0 a deadline of 0x10 is 0x20 ahead and is
  // jumped to, while one 5 ticks gone gives 0xFFFFFFFB and leaves the count, which thus never runs
  // backwards here.
  if (ahead < 0x80000000u) testDoors.clockTicks = deadline;
  return true;
}

// Both sides must be positive; otherwise width and height stay unwritten.
bool SeamWindowSize(std::int32_t& width, std::int32_t& height) {
  if (testDoors.windowWidth <= 0 || testDoors.windowHeight <= 0) return false;
  width = testDoors.windowWidth;
  height = testDoors.windowHeight;
  return true;
}

bool SeamConversionFails() { return testDoors.failConversions != 0; }

void SeamPresenting(const Surface& frame) {
  if (testDoors.presentHook != nullptr) testDoors.presentHook(frame);
}

// The filter's count is returned unchecked, so the filter itself must keep within capacity.
int SeamTouched(SurfaceRect* rects, int count, int capacity) {
  return testDoors.touchedFilter != nullptr ? testDoors.touchedFilter(rects, count, capacity) : count;
}

void SeamWindowClosing() {
  if (testDoors.closingHook != nullptr) testDoors.closingHook();
}

Surface* SeamFrameWhole(const Surface& like) {
  return testDoors.frameWhole != nullptr ? testDoors.frameWhole(like) : nullptr;
}

void SeamFrameComposed(const Surface& partly) {
  if (testDoors.frameComposed != nullptr) testDoors.frameComposed(partly);
}

void SeamFrameShown() {
  if (testDoors.frameShown != nullptr) testDoors.frameShown();
}

// The hook runs whether or not the box is answered at once.
bool SeamMessageBox(const char* title, const char* text) {
  if (testDoors.messageBoxHook != nullptr) testDoors.messageBoxHook(title, text);
  return testDoors.messageBoxAtOnce != 0;
}

void SeamMessageBoxShown(const MessageBoxShown& shown) {
  if (testDoors.messageBoxShownHook != nullptr) testDoors.messageBoxShownHook(shown);
}

GstElement* SeamMusicSink() { return testDoors.makeMusicSink != nullptr ? testDoors.makeMusicSink() : nullptr; }
