// The loop's instruments, each rendering one note into a bus. Every note starts and ends at silence
// through smooth ramps, so no note clicks.
#pragma once

#include "tools/music_bus.h"
#include "tools/music_score.h"

// Each renders one note at full velocity; the caller mixes it in with MusicBus::Mix at the note's gain, so a
// note heard many times is rendered once.

// A soft, slowly swelling pad: three slightly detuned oscillators spread left, centre and right.
NoteSound VoicePad(int pitch, double beats);

// A plucked string: a few harmonics that die away, the higher ones faster; the same on both sides.
NoteSound VoicePluck(int pitch);

// A round bass: fundamental with a little second and third harmonic, centred.
NoteSound VoiceBass(int pitch, double beats);

// A flute-like tune voice with a gentle, late vibrato, a little right of centre.
NoteSound VoiceLead(int pitch, double beats);
