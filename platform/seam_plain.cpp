// The seam as the game links it: nothing is seen and nothing steered (platform/seam.h).
#include "platform/seam.h"

// Fixed answers keep each caller on its ordinary path: on false, PlannedPlace goes on to the
// windowed or desktop size, and SeamTouched returns count unchanged. Reference parameters are
// never written, so callers must test the result before reading them.
bool SeamClockNow(std::uint32_t&) { return false; }
bool SeamClockSleep(std::uint32_t) { return false; }
bool SeamClockSleepUntil(std::uint32_t) { return false; }
bool SeamWindowSize(std::int32_t&, std::int32_t&) { return false; }
bool SeamConversionFails() { return false; }
void SeamPresenting(const Surface&) {}
int SeamTouched(SurfaceRect*, int count, int) { return count; }
void SeamWindowClosing() {}
Surface* SeamFrameWhole(const Surface&) { return nullptr; }
void SeamFrameComposed(const Surface&) {}
void SeamFrameShown() {}
bool SeamMessageBox(const char*, const char*) { return false; }
void SeamMessageBoxShown(const MessageBoxShown&) {}
GstElement* SeamMusicSink() { return nullptr; }
