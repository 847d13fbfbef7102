// platform/ only: the end signals as the window sees them (platform/system/process.cpp).
#pragma once

// From WindowOpen to WindowClose an end signal is a close request, before and after it the end of the
// process; the pump hands a caught one out as a Close message.
void ProcessCatchEndSignals(bool catchThem);
bool ProcessTakeCloseRequest();
