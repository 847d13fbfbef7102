// platform/ only: the clicks' device, open only while clicks sound. A device left open streams silence
// to the sound server all game long (measured with PulseAudio: 437 wake-ups a second in the game, 689
// in the server, five times the game's own cost), so after a quiet spell it is closed, on a thread of
// its own: the library drains what the server still holds first (up to 1.7 s on a null sink, a period
// or two on a sound card), and the game's frames never wait for that. A click asks that thread to open
// it again, which takes a few milliseconds, or as long as a stopped sound server stays stopped: the
// frames never wait for that either. The first open, with the start of the library's audio, which
// connects to the sound server too, is made on that thread as well. The samples stay loaded, made for
// the same format.
#pragma once

#include <cstdint>

// What the first open came to within the time start-up gives it.
enum class SoundDeviceStart : std::int32_t {
  Open,     // open, at the format the samples are then made for
  Failed,   // no device: nothing is left running
  Opening,  // still under way (the sound server does not answer): it is open once SoundDeviceReady says so
};
// Starts SDL's audio and opens the device at the clicks' format on the device's thread, and waits up to
// `boundMs` for it (start-up). A first open that fails after that is said on standard error.
SoundDeviceStart SoundDeviceOpen(int sampleRate, int bufferFrames, int channelCount, std::uint32_t boundMs);
// True when the device is open and plays the format it had when the samples were loaded; its channels
// are then fresh (none sounding, none grouped) when `reopened` is set. Otherwise the device's thread
// is asked to open it (after a close under way) and this returns at once: ask again later.
bool SoundDeviceReady(bool& reopened);
// Once a frame: after `quietMs` of real time with nothing sounding, starts closing the device.
void SoundDeviceRest(std::uint32_t quietMs);
// True while it is open (closed after a quiet spell, or never opened).
bool SoundDeviceIsOpen();
// Closes it for good, every playback stopped first, after waiting up to `boundMs` for an open or a close
// under way, the first open too. False when that did not end: the sound server does not answer, and the device and its
// thread are left to end with the process (nothing of the mixer may then be freed). SDL's audio is stopped
// with it. Safe when never opened.
bool SoundDeviceClose(std::uint32_t boundMs);
