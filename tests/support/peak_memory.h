// This process's resident memory and its peak, from /proc/self/status, and a way to start the peak
// again, for tests that bound what a step takes at its peak.
#pragma once

#include <malloc.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

// A field of /proc/self/status ("VmHWM:", "VmRSS:") in kilobytes; 0 when it is not there.
inline long StatusKilobytes(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field));
  }
  return 0;
}

// What was freed goes back to the system, so every page a step takes counts, and the peak (VmHWM)
// starts again from what is resident now (the kernel's clear_refs 5). False when it could not.
inline bool PeakReset() {
  malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5";
  return StatusKilobytes("VmHWM:") <= StatusKilobytes("VmRSS:") + 64;
}
