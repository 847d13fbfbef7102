#include "tools/music_loop.h"

#include <algorithm>
#include <cmath>

#include "tools/music_bus.h"
#include "tools/music_effects.h"
#include "tools/music_score.h"
#include "tools/music_voices.h"

namespace {

void PlayPad(MusicBus& bus) {
  for (int c = 0; c < ScoreChords; ++c)
    for (const int tone : scoreChords[c].tones)
      VoicePad(bus, {tone, static_cast<double>(c * ScoreBeatsPerChord), ScoreBeatsPerChord, 1.0});
}

// Eighth notes over the chord's tones and the octave of its lowest; the second bar climbs differently.
void PlayArpeggio(MusicBus& bus) {
  const int firstBar[8] = {0, 1, 2, 3, 4, 3, 2, 1};
  const int secondBar[8] = {0, 2, 1, 3, 2, 4, 3, 2};
  for (int c = 0; c < ScoreChords; ++c) {
    const ScoreChord& chord = scoreChords[c];
    const int steps[5] = {chord.tones[0] + 12, chord.tones[1] + 12, chord.tones[2] + 12, chord.tones[3] + 12,
                          chord.tones[0] + 24};
    for (int e = 0; e < 16; ++e) {
      const int step = e < 8 ? firstBar[e] : secondBar[e - 8];
      const double beat = c * ScoreBeatsPerChord + 0.5 * e;
      const double velocity = e % 8 == 0 ? 1.0 : (e % 2 == 0 ? 0.78 : 0.62);
      const double pan = (step - 2) * 0.22;
      VoicePluck(bus, {steps[step], beat, 0.5, velocity}, pan);
    }
  }
}

void PlayBass(MusicBus& bus) {
  for (int c = 0; c < ScoreChords; ++c) {
    const int root = scoreChords[c].root;
    const double bar = c * ScoreBeatsPerChord;
    VoiceBass(bus, {root, bar, 2.8, 1.0});
    VoiceBass(bus, {root + 7, bar + 3, 0.9, 0.8});
    VoiceBass(bus, {root, bar + 4, 1.8, 0.95});
    VoiceBass(bus, {root + 12, bar + 6, 0.9, 0.75});
    VoiceBass(bus, {root + 7, bar + 7, 0.9, 0.8});
  }
}

void PlayTune(MusicBus& bus) {
  for (int i = 0; i < scoreTuneCount; ++i) VoiceLead(bus, scoreTune[i]);
}

}  // namespace

Sound MusicLoopSound() {
  MusicBus pad, pluck, bass, tune;
  PlayPad(pad);
  PlayArpeggio(pluck);
  PlayBass(bass);
  PlayTune(tune);

  // Dotted-eighth echoes on the arpeggio.
  const MusicBus echoes = EffectPingPong(pluck, FramesPerBeat * 3 / 4, 0.38f);

  MusicBus send;
  for (int i = 0; i < LoopFrames; ++i) {
    send.left[i] = 0.7f * pad.left[i] + 0.45f * pluck.left[i] + 0.3f * echoes.left[i] + 0.1f * bass.left[i] +
                   0.5f * tune.left[i];
    send.right[i] = 0.7f * pad.right[i] + 0.45f * pluck.right[i] + 0.3f * echoes.right[i] + 0.1f * bass.right[i] +
                    0.5f * tune.right[i];
  }
  const MusicBus room = EffectReverb(send);

  std::vector<float> mix(static_cast<std::size_t>(LoopFrames) * 2);
  float peak = 0;
  for (int i = 0; i < LoopFrames; ++i) {
    const float l = pad.left[i] + pluck.left[i] + 0.4f * echoes.left[i] + bass.left[i] + tune.left[i] + room.left[i];
    const float r =
        pad.right[i] + pluck.right[i] + 0.4f * echoes.right[i] + bass.right[i] + tune.right[i] + room.right[i];
    mix[2 * static_cast<std::size_t>(i)] = l;
    mix[2 * static_cast<std::size_t>(i) + 1] = r;
    peak = std::max(peak, std::max(std::fabs(l), std::fabs(r)));
  }
  // Peaks at -3 dBFS: loud enough beside the clicks, with room to spare.
  const float scale = peak > 0 ? 0.708f / peak : 1.0f;
  for (float& v : mix) v *= scale;
  return SoundFromFloat(mix, 2);
}
