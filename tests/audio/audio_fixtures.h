// What the audio tests share: a play folder of their own, sound files made on the spot, headless
// devices.
#pragma once

#include "tests/support/level_sound.h"
#include "tests/support/work_folder.h"

#include <cstdint>
#include <string>
#include <vector>

// Chooses the headless devices: SDL's `dummy` audio driver (or the one given), the music on the
// fake sink with its probe, no proxy between the music and the loopback servers.
void UseHeadlessAudio(const char* sdlDriver = "dummy");

// A fresh temporary folder made the current one, with an empty res/ inside; removed afterwards.
class PlayFolder : public WorkFolder {
 public:
  PlayFolder() : WorkFolder("tessaly-audio") {}
};


// Encodes `seconds` of a 440 Hz tone, stereo 44100 Hz, with a GStreamer encoder description such
// as "vorbisenc ! oggmux", "lamemp3enc" or "wavenc". False (and a message) when it fails.
bool EncodeTone(const std::string& path, const char* encoder, double seconds);
