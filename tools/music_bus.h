// A stereo buffer of exactly one loop of music. Everything written to it wraps around at the loop's end,
// so a note or an echo that rings past the end sounds again at the start and the loop has no seam.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/sound_file.h"

// 100 beats a minute gives a whole number of frames a beat: 26460 at 44100 Hz.
constexpr int BeatsPerMinute = 100;
constexpr int FramesPerBeat = SampleRate * 60 / BeatsPerMinute;
constexpr int LoopBeats = 64;                          // 16 bars of 4
constexpr int LoopFrames = FramesPerBeat * LoopBeats;  // 1693440 frames, 38.4 s

// One note as an instrument renders it, ready to be mixed in at any position and gain.
struct NoteSound {
  std::vector<float> left, right;
};

struct MusicBus {
  std::vector<float> left = std::vector<float>(LoopFrames, 0.0f);
  std::vector<float> right = std::vector<float>(LoopFrames, 0.0f);

  // Adds a rendered note from `start` (any position, folded into the loop), scaled by a gain a side.
  void Mix(std::int64_t start, const NoteSound& note, float leftGain, float rightGain);
};

constexpr std::int64_t BeatFrame(double beat) { return static_cast<std::int64_t>(beat * FramesPerBeat); }

inline void MusicBus::Mix(std::int64_t start, const NoteSound& note, float leftGain, float rightGain) {
  auto at = static_cast<std::size_t>(((start % LoopFrames) + LoopFrames) % LoopFrames);
  const float* l = note.left.data();
  const float* r = note.right.data();
  for (std::size_t i = 0; i < note.left.size(); ++i) {
    left[at] += l[i] * leftGain;
    right[at] += r[i] * rightGain;
    if (++at == static_cast<std::size_t>(LoopFrames)) at = 0;
  }
}
