// The game's sound: the music named by the file "music" (a file in an endless loop or an internet
// stream), the two click samples (GameFile::Beep and Zip), and the volume steps. Every call returns
// and does nothing harmful without a sound device, after a failed start, before Start and after Free.
#pragma once

#include <cstdint>

// Free functions like every other service; the namespace keeps the game's names (Audio::PlayBeep).
namespace Audio {
// The device, then the music by the address rule (its line end removed first; the open waits
// 5 s at most, after which the game goes on silent), then the two samples. The game window is
// not needed: the device does not belong to a window here. A second Start begins afresh.
void Start(const char* source);
// One more playback of the sample; returns at once. At most 5 of one sample sound at a time.
void PlayBeep();
void PlayZip();
// The music's volume, read back from the stream: up by 20 to at most 100, down by 20 to at least
// 0. Nothing without a music stream; the samples keep their own volume.
void VolumeUp();
void VolumeDown();
// Once per frame, from the game's thread: drains the music's messages and reopens an internet
// stream that ended or dropped, after a pause of 1 s that doubles up to 32 s; closes the clicks' device
// after a quiet spell (platform/sound/sound.h). Never blocks.
void Update();
// Releases the music, the samples and the device.
void Free();

// Read-backs: the music's volume 0..100 (-1 without a stream); 1 while the music plays;
// sample playbacks sounding now.
std::int32_t Volume();
std::int32_t MusicPlaying();
std::int32_t SamplesSounding();
}  // namespace Audio
