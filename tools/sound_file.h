// A sound in memory as the generator hands it to the WAV writer: 16-bit PCM at 44100 Hz, interleaved.
#pragma once

#include <cstdint>
#include <vector>

constexpr int SampleRate = 44100;

struct Sound {
  int channels = 1;
  std::vector<std::int16_t> samples;  // frames * channels, interleaved

  std::size_t Frames() const { return samples.size() / static_cast<std::size_t>(channels); }
};

// Rounds float samples (full scale +-1) to 16 bits, clamping anything beyond full scale.
Sound SoundFromFloat(const std::vector<float>& interleaved, int channels);

// Writes a canonical 44-byte-header RIFF/WAVE file, PCM 16-bit. Returns 0 on failure.
int SoundWriteWav(const Sound& sound, const char* path);
