// The loop's instruments, each rendering one note into a bus. Every note starts and ends at silence
// through smooth ramps, so no note clicks.
#pragma once

#include "tools/music_bus.h"
#include "tools/music_score.h"

// A soft, slowly swelling pad: three slightly detuned oscillators spread left, centre and right.
void VoicePad(MusicBus& bus, const ScoreNote& note);

// A plucked string: a few harmonics that die away, the higher ones faster. pan: -1 left .. 1 right.
void VoicePluck(MusicBus& bus, const ScoreNote& note, double pan);

// A round bass: fundamental with a little second and third harmonic, centred.
void VoiceBass(MusicBus& bus, const ScoreNote& note);

// A flute-like tune voice with a gentle, late vibrato.
void VoiceLead(MusicBus& bus, const ScoreNote& note);
