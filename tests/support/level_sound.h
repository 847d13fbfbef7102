// Sounds of one constant level, and the loudest value a device was given: with
// SDL's disk driver a test hears which samples sounded, and how many at once.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/support/play_folder.h"

// A mono 16-bit 44100 Hz WAV of `frames` frames, every one `value`.
inline void WriteLevelWav(const std::string& path, std::int32_t frames, std::int16_t value) {
  const auto put = [](std::string& out, std::uint32_t number, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((number >> (8 * i)) & 0xFFu));
  };
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(frames) * 2u;
  std::string wav = "RIFF";
  put(wav, 36u + dataBytes, 4);
  wav += "WAVEfmt ";
  put(wav, 16, 4);
  put(wav, 1, 2);          // PCM
  put(wav, 1, 2);          // mono
  put(wav, 44100, 4);      // frames a second
  put(wav, 44100 * 2, 4);  // bytes a second
  put(wav, 2, 2);          // bytes a frame
  put(wav, 16, 2);         // bits a sample
  wav += "data";
  put(wav, dataBytes, 4);
  for (std::int32_t i = 0; i < frames; ++i) put(wav, static_cast<std::uint16_t>(value), 2);
  WriteFile(path, wav);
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
