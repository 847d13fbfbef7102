// What the loop plays: eight chords of two bars each in D major, with the arpeggio, bass and tune over them.
#pragma once

constexpr int ScoreChords = 8;
constexpr int ScoreBeatsPerChord = 8;

struct ScoreNote {
  int pitch;        // MIDI note number, 69 = A4 = 440 Hz
  double beat;      // start, in beats from the loop's start
  double length;    // beats
  double velocity;  // 0..1
};

// Four pad tones per chord, low to high, and the bass root.
struct ScoreChord {
  int tones[4];
  int root;
};

extern const ScoreChord scoreChords[ScoreChords];
extern const ScoreNote scoreTune[];
extern const int scoreTuneCount;

double ScorePitchHz(double pitch);
