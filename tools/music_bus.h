// A stereo buffer of exactly one loop of music. Everything written to it wraps around at the loop's end,
// so a note or an echo that rings past the end sounds again at the start and the loop has no seam.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/sound_file.h"

// 100 beats a minute gives a whole number of frames a beat: 26460 at 44100 Hz.
constexpr int BeatsPerMinute = 100;
constexpr int FramesPerBeat = SampleRate * 60 / BeatsPerMinute;
constexpr int LoopBeats = 64;  // 16 bars of 4
constexpr int LoopFrames = FramesPerBeat * LoopBeats;  // 1693440 frames, 38.4 s

struct MusicBus {
  std::vector<float> left = std::vector<float>(LoopFrames, 0.0f);
  std::vector<float> right = std::vector<float>(LoopFrames, 0.0f);

  // Adds a frame at any position, folded into the loop.
  void Add(std::int64_t frame, float l, float r) {
    const auto i = static_cast<std::size_t>(((frame % LoopFrames) + LoopFrames) % LoopFrames);
    left[i] += l;
    right[i] += r;
  }
};

constexpr std::int64_t BeatFrame(double beat) { return static_cast<std::int64_t>(beat * FramesPerBeat); }
