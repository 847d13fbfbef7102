// The bundled music as an Ogg Vorbis file (libvorbisenc, libogg): a fraction of the WAV's size, decoded
// by the game's music path as it plays. Deterministic: the same sound gives the same bytes.
#pragma once

#include "tools/sound_file.h"

// Variable bit rate at this quality (libvorbis's scale -0.1..1; 0.4 is oggenc's -q 4, about 70 kbit/s
// for the loop). bench_music_format measures its size and decoding cost against the other formats.
inline constexpr float VorbisQuality = 0.4f;

// Writes `sound` as Ogg Vorbis. The last page's granule position is the sound's length, so a decoder
// gives back exactly its frames and a loop stays seamless. Returns 0 on failure, leaving no file.
int SoundWriteVorbis(const Sound& sound, const char* path, float quality = VorbisQuality);
