// The check mode: a frame composed only in part is composed whole as well, on a surface of its own, and
// the two are compared pixel for pixel. A difference is named on standard error and counted. Off unless
// asked for (tests run whole games with it on).
#pragma once

class DisplayDevice;

// Makes (or frees) the 3 MB check surface; the counts start again at 0.
void FrameCheckSetEnabled(bool enabled);
bool FrameCheckEnabled();
// composeWhole(context) composes the frame whole on device's back buffer; meanwhile the check surface
// stands in for it. Then the back buffer, as composed in part, is compared with the check surface.
void FrameCheckCompare(DisplayDevice& device, void (*composeWhole)(const void* context), const void* context);
int FrameCheckCompared();   // frames compared since enabled
int FrameCheckDiffering();  // of which differed
