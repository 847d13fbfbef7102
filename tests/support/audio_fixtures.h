// What the audio tests and the music benchmark share (the audio_test_support library): a play folder
// of their own, sound files made on the spot, headless devices.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/level_sound.h"
#include "tests/support/play_folder.h"

// Chooses the headless devices: SDL's `dummy` audio driver (or the one given), the music on the
// fake sink with its probe, no proxy between the music and the loopback servers.
void UseHeadlessAudio(const char* sdlDriver = "dummy");

// Audio::Start, then Audio::Update every 10 ms until the music, begun beside the game, plays (at most
// 6 s: its open is bounded to 5). Whether it plays.
bool StartMusicPlaying(const char* source);

// Encodes `seconds` of a 440 Hz tone, stereo 44100 Hz, with a GStreamer encoder description such
// as "vorbisenc ! oggmux", "lamemp3enc" or "wavenc". False (and a message) when it fails.
bool EncodeTone(const std::string& path, const char* encoder, double seconds);
