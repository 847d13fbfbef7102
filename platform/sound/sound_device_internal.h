// platform/ only: the clicks' device, open only while clicks sound. A device left open streams silence
// to the sound server all game long (measured with PulseAudio: 437 wake-ups a second in the game, 689
// in the server, five times the game's own cost), so after a quiet spell it is closed, on a thread of
// its own: the library drains what the server still holds first (up to 1.7 s on a null sink, a period
// or two on a sound card), and the game's frames never wait for that. A click reopens it in a few
// milliseconds; the samples stay loaded, made for the same format.
#pragma once

#include <cstdint>

// Opens the device at the clicks' format. True when it is open.
bool SoundDeviceOpen(int sampleRate, int bufferFrames, int channelCount);
// Open again for a click: waits for a close still under way, then opens. True when the device is open
// and plays the format it had when the samples were loaded; the channels are then fresh (none
// sounding, none grouped) when `reopened` is set.
bool SoundDeviceReady(bool& reopened);
// Once a frame: after `quietMs` of real time with nothing sounding, starts closing the device.
void SoundDeviceRest(std::uint32_t quietMs);
// True while it is open (closed after a quiet spell, or never opened).
bool SoundDeviceIsOpen();
// Closes it for good, every playback stopped first (waits for a close under way). Safe when never opened.
void SoundDeviceClose();
