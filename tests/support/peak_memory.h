// This process's resident memory and its peak, from /proc/self/status, and a way to start the peak
// again, for tests that bound what a step takes at its peak.
#pragma once

#include <malloc.h>

#include <unistd.h>

#include <algorithm>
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
// The kernel counts resident pages per processor: the reset takes the count without the processors'
// shares (up to a batch of max(32, 2 x processors) pages each, in anonymous and in file pages), the
// status sums them, so a peak just reset may stand that far above the resident figure (96 kB seen in
// about one run in three). Peaks are measured from the figure after the reset, which is no lower.
inline bool PeakReset() {
  malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5";
  const long processors = sysconf(_SC_NPROCESSORS_CONF);
  const long batchKilobytes = std::max(32L, 2 * processors) * (sysconf(_SC_PAGESIZE) / 1024);
  return StatusKilobytes("VmHWM:") <= StatusKilobytes("VmRSS:") + 2 * batchKilobytes;
}
