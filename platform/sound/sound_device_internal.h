// platform/ only: the clicks' device, open only while clicks sound. A device left open streams silence
// to the sound server all game long (measured with PulseAudio: 437 wake-ups a second in the game, 689
// in the server, five times the game's own cost), so after a quiet spell it is closed, on a thread of
// its own: the library drains what the server still holds first (up to 1.7 s on a null sink, a period
// or two on a sound card), and the game's frames never wait for that. A click asks that thread to open
// it again, which takes a few milliseconds, or as long as a stopped sound server stays stopped: the
// frames never wait for that either. The samples stay loaded, made for the same format.
#pragma once

#include <cstdint>

// Opens the device at the clicks' format, on the calling thread (start-up). True when it is open.
bool SoundDeviceOpen(int sampleRate, int bufferFrames, int channelCount);
// True when the device is open and plays the format it had when the samples were loaded; its channels
// are then fresh (none sounding, none grouped) when `reopened` is set. Otherwise the device's thread
// is asked to open it (after a close under way) and this returns at once: ask again later.
bool SoundDeviceReady(bool& reopened);
// Once a frame: after `quietMs` of real time with nothing sounding, starts closing the device.
void SoundDeviceRest(std::uint32_t quietMs);
// True while it is open (closed after a quiet spell, or never opened).
bool SoundDeviceIsOpen();
// Closes it for good, every playback stopped first, after waiting up to `boundMs` for an open or a close
// under way. False when that did not end: the sound server does not answer, and the device and its
// thread are left to end with the process (nothing of the mixer may then be freed). Safe when never opened.
bool SoundDeviceClose(std::uint32_t boundMs);
