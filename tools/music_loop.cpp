#include "tools/music_loop.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <thread>

#include "tools/music_bus.h"
#include "tools/music_effects.h"
#include "tools/music_score.h"
#include "tools/music_voices.h"

namespace {

// A note heard many times is rendered once, at full velocity, and mixed in at each of its places.
class NoteCache {
 public:
  template <class Make>
  const NoteSound& Get(int pitch, double beats, Make&& make) {
    for (const Entry& e : entries)
      if (e.pitch == pitch && e.beats == beats) return *e.sound;
    entries.push_back({pitch, beats, std::make_unique<NoteSound>(make())});
    return *entries.back().sound;
  }

 private:
  struct Entry {
    int pitch;
    double beats;
    std::unique_ptr<NoteSound> sound;
  };
  std::vector<Entry> entries;
};

void Play(MusicBus& bus, NoteCache& cache, const ScoreNote& note, NoteSound (*voice)(int, double), double pan) {
  const NoteSound& sound = cache.Get(note.pitch, note.length, [&] { return voice(note.pitch, note.length); });
  const double gain = note.velocity;
  bus.Mix(BeatFrame(note.beat), sound, static_cast<float>(gain * std::sqrt(1 - pan)),
          static_cast<float>(gain * std::sqrt(1 + pan)));
}

NoteSound Pluck(int pitch, double) { return VoicePluck(pitch); }

void PlayPad(MusicBus& bus) {
  NoteCache cache;
  for (int c = 0; c < ScoreChords; ++c)
    for (const int tone : scoreChords[c].tones)
      Play(bus, cache, {tone, static_cast<double>(c * ScoreBeatsPerChord), ScoreBeatsPerChord, 1.0}, VoicePad, 0);
}

// Eighth notes over the chord's tones and the octave of its lowest; the second bar climbs differently.
void PlayArpeggio(MusicBus& bus) {
  NoteCache cache;
  const int firstBar[8] = {0, 1, 2, 3, 4, 3, 2, 1};
  const int secondBar[8] = {0, 2, 1, 3, 2, 4, 3, 2};
  for (int c = 0; c < ScoreChords; ++c) {
    const ScoreChord& chord = scoreChords[c];
    const int steps[5] = {chord.tones[0] + 12, chord.tones[1] + 12, chord.tones[2] + 12, chord.tones[3] + 12,
                          chord.tones[0] + 24};
    for (int e = 0; e < 16; ++e) {
      const int step = e < 8 ? firstBar[e] : secondBar[e - 8];
      const double beat = c * ScoreBeatsPerChord + 0.5 * e;
      const double velocity = 0.7 * (e % 8 == 0 ? 1.0 : (e % 2 == 0 ? 0.78 : 0.62));
      const double pan = (step - 2) * 0.22;  // low notes a little left, high ones right
      Play(bus, cache, {steps[step], beat, 0.5, velocity}, Pluck, pan);
    }
  }
}

void PlayBass(MusicBus& bus) {
  NoteCache cache;
  for (int c = 0; c < ScoreChords; ++c) {
    const int root = scoreChords[c].root;
    const double bar = c * ScoreBeatsPerChord;
    Play(bus, cache, {root, bar, 2.8, 1.0}, VoiceBass, 0);
    Play(bus, cache, {root + 7, bar + 3, 0.9, 0.8}, VoiceBass, 0);
    Play(bus, cache, {root, bar + 4, 1.8, 0.95}, VoiceBass, 0);
    Play(bus, cache, {root + 12, bar + 6, 0.9, 0.75}, VoiceBass, 0);
    Play(bus, cache, {root + 7, bar + 7, 0.9, 0.8}, VoiceBass, 0);
  }
}

void PlayTune(MusicBus& bus) {
  NoteCache cache;
  for (int i = 0; i < scoreTuneCount; ++i) Play(bus, cache, scoreTune[i], VoiceLead, 0);
}

}  // namespace

Sound MusicLoopSound() {
  // Each part on its own bus and thread: the same bytes as one after the other, in a fraction of the time.
  MusicBus pad, pluck, echoes, low;
  {
    std::thread padThread([&] { PlayPad(pad); });
    std::thread pluckThread([&] {
      PlayArpeggio(pluck);
      echoes = EffectPingPong(pluck, FramesPerBeat * 3 / 4, 0.38f);  // dotted-eighth echoes
    });
    PlayBass(low);
    PlayTune(low);
    padThread.join();
    pluckThread.join();
  }

  // The dry mix, and what goes into the room: the pad most, the bass hardly (it would boom). The send is made
  // in the pad's bus, which is not needed after.
  MusicBus dry;
  MusicBus& send = pad;
  for (int i = 0; i < LoopFrames; ++i) {
    dry.left[i] = pad.left[i] + pluck.left[i] + 0.4f * echoes.left[i] + low.left[i];
    dry.right[i] = pad.right[i] + pluck.right[i] + 0.4f * echoes.right[i] + low.right[i];
    send.left[i] = 0.7f * pad.left[i] + 0.45f * pluck.left[i] + 0.3f * echoes.left[i] + 0.25f * low.left[i];
    send.right[i] = 0.7f * pad.right[i] + 0.45f * pluck.right[i] + 0.3f * echoes.right[i] + 0.25f * low.right[i];
  }
  const MusicBus room = EffectReverb(send);

  // The very first start comes out of silence: begin the file where both sides are nearest zero, within 20 ms
  // of the first downbeat (turning a loop round keeps it seamless), so not even that start clicks.
  const int window = SampleRate / 50;
  int begin = 0;
  float quietest = 1e30f;
  for (int k = -window; k <= window; ++k) {
    const int i = (k + LoopFrames) % LoopFrames;
    const float loudness = std::max(std::fabs(dry.left[i] + room.left[i]), std::fabs(dry.right[i] + room.right[i]));
    if (loudness < quietest) quietest = loudness, begin = i;
  }

  std::vector<float> mix(static_cast<std::size_t>(LoopFrames) * 2);
  float peak = 0;
  for (int n = 0; n < LoopFrames; ++n) {
    const int i = (begin + n) % LoopFrames;
    const float l = dry.left[i] + room.left[i], r = dry.right[i] + room.right[i];
    mix[2 * static_cast<std::size_t>(n)] = l;
    mix[2 * static_cast<std::size_t>(n) + 1] = r;
    peak = std::max(peak, std::max(std::fabs(l), std::fabs(r)));
  }
  // Peaks at -3 dBFS: loud enough beside the clicks, with room to spare.
  const float scale = peak > 0 ? 0.708f / peak : 1.0f;
  for (float& v : mix) v *= scale;
  return SoundFromFloat(mix, 2);
}
