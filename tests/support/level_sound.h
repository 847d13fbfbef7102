// Sounds of one constant level, and the loudest value a device was given: with
// SDL's disk driver a test hears which samples sounded, and how many at once.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/play_folder.h"
#include "tools/sound_file.h"

// A mono 16-bit 44100 Hz WAV of `frames` frames, every one `value`, written by the generator's own
// WAV writer (link sound_file).
inline void WriteLevelWav(const std::string& path, std::int32_t frames, std::int16_t value) {
  const Sound level{1, std::vector<std::int16_t>(static_cast<std::size_t>(frames), value)};
  if (SoundWriteWav(level, path.c_str()) == 0) std::fprintf(stderr, "WriteLevelWav: cannot write %s\n", path.c_str());
}

// The largest magnitude among the 16-bit samples of raw device output.
inline std::int32_t PeakOfRaw(const std::string& raw) {
  std::int32_t peak = 0;
  for (std::size_t at = 0; at + 1 < raw.size(); at += 2) {
    std::int16_t sample;
    std::memcpy(&sample, raw.data() + at, sizeof sample);
    peak = std::max(peak, std::abs(static_cast<std::int32_t>(sample)));
  }
  return peak;
}
