// platform/ only: whether the game's thread is inside a call that waits on the sound server. The watch
// that ends a game which does not answer an end signal (platform/screen/display_loss.cpp) names the
// party the game waits on: the sound server while such a call is under way (a stopped server holds it
// for as long as it stays stopped), the display otherwise.
#pragma once

#include <atomic>
#include <cstdint>

inline std::atomic<std::int32_t> soundServerCalls{0};

// Marks the scope of one such call.
struct SoundServerCall {
  SoundServerCall() { ++soundServerCalls; }
  ~SoundServerCall() { --soundServerCalls; }
  SoundServerCall(const SoundServerCall&) = delete;
  SoundServerCall& operator=(const SoundServerCall&) = delete;
};

inline bool SoundServerCallUnderWay() { return soundServerCalls.load() > 0; }
