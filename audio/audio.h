// The game's sound: the music named by the file "music" (a file in an endless loop or an internet
// stream), the two click samples (GameFile::Beep and Zip), and the volume steps. Every call returns
// and does nothing harmful without a sound device, after a failed start, before Start and after Free.
#pragma once

#include <cstdint>

// Free functions like every other service; the namespace keeps the game's names (Audio::PlayBeep).
namespace Audio {
// The device, then the music by the address rule (its line end removed first), then the two samples.
// The music is begun and not waited for: Update lets it play once it has prerolled, and gives it up,
// said once on standard error, when that takes more than 5 s. Without a sound device that is said
// once and no music is opened. The game window is not needed: the device does not belong to a window
// here. A second Start begins afresh.
void Start(const char* source);
// One more playback of the sample; returns at once. At most 5 of one sample sound at a time.
void PlayBeep();
void PlayZip();
// The music's volume, read back from the stream: up by 20 to at most 100, down by 20 to at least
// 0. Nothing without a music stream; the samples keep their own volume.
void VolumeUp();
void VolumeDown();
// Once per frame, from the game's thread: drains the music's messages, lets music that has prerolled
// play, reopens an internet stream that ended or dropped, after a pause of 1 s that doubles up to 32 s,
// and says once when a music file can no longer be read; closes the clicks' device after a quiet spell
// (platform/sound/sound.h). Never blocks.
void Update();
// Releases the music, the samples and the device, waiting at most 2 s in all on the sound server;
// when it does not answer (stopped), that is said and they are left to end with the process.
void Free();

// Read-backs: the music's volume 0..100 (-1 without a stream); 1 while the music plays;
// sample playbacks sounding now.
std::int32_t Volume();
std::int32_t MusicPlaying();
std::int32_t SamplesSounding();
}  // namespace Audio
