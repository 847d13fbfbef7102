// The click samples over SDL2_mixer: 44100 Hz with a 512-frame buffer (11.6 ms), a channel group
// per sample, the device open only while clicks sound; the sound server shows the stream as "Sounds".
// A sample sounds at most 5 times at once; a play returns at once. Without a device every call
// returns and does nothing.
#pragma once

#include <cstdint>

// A loaded sample; index 0 is no sample (a failed load), and playing it does nothing.
struct SoundSample {
  std::int32_t index;
};

inline constexpr std::int32_t SoundMaxSamples = 4;
inline constexpr std::int32_t SoundPlaybacksPerSample = 5;

// Opens the device (SDL's audio subsystem only, never the window's). 1 on success.
std::int32_t SoundOpen();
// Stops every playback, frees every sample and closes the device. False when the sound server did not
// let go of the device within 2 s (stopped): it is then left to end with the process. Safe when never opened.
bool SoundClose();
// WAV or Ogg, told by content. {0} when there is no device, no room or the file is unreadable
// or not a regular file, and when its header fails WavHeaderCheck (then named on standard error).
SoundSample SoundLoad(const char* path);
// Starts one more playback; when five of this sample already sound, the oldest gives way. While the
// device opens again after a rest the click waits for it, and is dropped when it would sound late.
void SoundPlay(SoundSample sample);
// Playbacks sounding now, over all samples (a read-back for tests).
std::int32_t SoundSounding();
// Once a frame: after 3 s of real time with no click sounding the device is closed, so that nothing
// streams silence to the sound server; the next click opens it again beside the game, usually within a
// few milliseconds, and sounds then.
void SoundRest();
