#include "tools/music_voices.h"

#include <array>
#include <cmath>

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double TwoPi = 2 * Pi;

// 0 -> 1 over `length` frames, with zero slope at both ends.
double SmoothRamp(double x) {
  if (x <= 0) return 0;
  if (x >= 1) return 1;
  return 0.5 - 0.5 * std::cos(Pi * x);
}

// One cycle of the pad's wave: harmonics falling off quickly, a warm, hollow tone without edges.
constexpr int TableSize = 4096;
const std::array<float, TableSize + 1>& PadTable() {
  static const std::array<float, TableSize + 1> table = [] {
    std::array<float, TableSize + 1> t{};
    for (int i = 0; i <= TableSize; ++i) {
      double v = 0;
      for (int k = 1; k <= 8; ++k) v += std::exp(-0.45 * (k - 1)) / k * std::sin(TwoPi * k * i / TableSize);
      t[static_cast<std::size_t>(i)] = static_cast<float>(v);
    }
    return t;
  }();
  return table;
}

float TableAt(const std::array<float, TableSize + 1>& table, double phase) {
  const double x = phase * TableSize;
  const auto i = static_cast<std::size_t>(x);
  const double f = x - static_cast<double>(i);
  return static_cast<float>(table[i] + (table[i + 1] - table[i]) * f);
}

// A sine oscillator by rotation: one complex multiply a frame instead of a sin() call.
struct Phasor {
  double c, s, stepC, stepS;
  Phasor(double hz, double startPhase)
      : c(std::cos(startPhase)), s(std::sin(startPhase)), stepC(std::cos(TwoPi * hz / SampleRate)),
        stepS(std::sin(TwoPi * hz / SampleRate)) {}
  double Next() {
    const double value = s;
    const double nc = c * stepC - s * stepS;
    s = s * stepC + c * stepS;
    c = nc;
    return value;
  }
};

}  // namespace

void VoicePad(MusicBus& bus, const ScoreNote& note) {
  const auto& table = PadTable();
  const double attack = 1.4 * SampleRate, release = 1.8 * SampleRate;
  const double held = note.length * FramesPerBeat;
  const auto frames = static_cast<std::int64_t>(held + release);
  const std::int64_t start = BeatFrame(note.beat);
  const double hz = ScorePitchHz(note.pitch);
  const double detune[3] = {-0.07, 0.0, 0.07};  // semitones
  const double panLeft[3] = {0.85, 0.6, 0.35};
  double phase[3], step[3];
  for (int o = 0; o < 3; ++o) {
    phase[o] = std::fmod(0.31 * (note.pitch + o), 1.0);
    step[o] = hz * std::pow(2.0, detune[o] / 12.0) / SampleRate;
  }
  const double gain = 0.045 * note.velocity;
  for (std::int64_t i = 0; i < frames; ++i) {
    const double x = static_cast<double>(i);
    const double envelope = SmoothRamp(x / attack) * (1.0 - SmoothRamp((x - held) / release));
    double l = 0, r = 0;
    for (int o = 0; o < 3; ++o) {
      const double v = TableAt(table, phase[o]);
      phase[o] += step[o];
      if (phase[o] >= 1.0) phase[o] -= 1.0;
      l += v * panLeft[o];
      r += v * (1.2 - panLeft[o]);
    }
    bus.Add(start + i, static_cast<float>(l * gain * envelope), static_cast<float>(r * gain * envelope));
  }
}

void VoicePluck(MusicBus& bus, const ScoreNote& note, double pan) {
  constexpr int Harmonics = 6;
  const double hz = ScorePitchHz(note.pitch);
  const auto frames = static_cast<std::int64_t>(2.0 * SampleRate);
  const double attack = 0.003 * SampleRate, fadeStart = 1.7 * SampleRate, fade = 0.3 * SampleRate;
  const std::int64_t start = BeatFrame(note.beat);
  Phasor partial[Harmonics] = {{hz, 0}, {2 * hz, 0}, {3 * hz, 0}, {4 * hz, 0}, {5 * hz, 0}, {6 * hz, 0}};
  double amplitude[Harmonics], decay[Harmonics];
  for (int k = 0; k < Harmonics; ++k) {
    amplitude[k] = std::pow(k + 1.0, -1.3);
    const double seconds = 0.85 / (1.0 + 0.7 * k);  // higher partials fade faster, as on a string
    decay[k] = std::exp(-1.0 / (seconds * SampleRate));
  }
  const double gain = 0.16 * note.velocity;
  const double l = gain * std::sqrt(0.5 * (1 - pan)), r = gain * std::sqrt(0.5 * (1 + pan));
  for (std::int64_t i = 0; i < frames; ++i) {
    const double x = static_cast<double>(i);
    double v = 0;
    for (int k = 0; k < Harmonics; ++k) {
      v += amplitude[k] * partial[k].Next();
      amplitude[k] *= decay[k];
    }
    v *= SmoothRamp(x / attack) * (1.0 - SmoothRamp((x - fadeStart) / fade));
    bus.Add(start + i, static_cast<float>(v * l), static_cast<float>(v * r));
  }
}

void VoiceBass(MusicBus& bus, const ScoreNote& note) {
  const double hz = ScorePitchHz(note.pitch);
  const double held = note.length * FramesPerBeat;
  const double attack = 0.012 * SampleRate, release = 0.15 * SampleRate;
  const auto frames = static_cast<std::int64_t>(held + release);
  const std::int64_t start = BeatFrame(note.beat);
  Phasor first(hz, 0), second(2 * hz, 0), third(3 * hz, 0);
  const double gain = 0.30 * note.velocity;
  for (std::int64_t i = 0; i < frames; ++i) {
    const double x = static_cast<double>(i);
    // A pluck-like sag from full to 60 % over the first half second.
    const double body = 0.6 + 0.4 * std::exp(-x / (0.35 * SampleRate));
    const double envelope = SmoothRamp(x / attack) * (1.0 - SmoothRamp((x - held) / release)) * body;
    double v = first.Next() + 0.32 * second.Next() + 0.1 * third.Next();
    v = std::tanh(1.2 * v) / std::tanh(1.2);  // a touch of warmth
    const auto s = static_cast<float>(v * gain * envelope);
    bus.Add(start + i, s, s);
  }
}

void VoiceLead(MusicBus& bus, const ScoreNote& note) {
  const double hz = ScorePitchHz(note.pitch);
  const double held = note.length * FramesPerBeat;
  const double attack = 0.06 * SampleRate, release = 0.45 * SampleRate;
  const auto frames = static_cast<std::int64_t>(held + release);
  const std::int64_t start = BeatFrame(note.beat);
  const double vibratoHz = 5.0, vibratoDepth = 0.0045;  // about 8 cents
  double phase = 0;
  const double gain = 0.085 * note.velocity;
  for (std::int64_t i = 0; i < frames; ++i) {
    const double x = static_cast<double>(i);
    const double t = x / SampleRate;
    const double vibrato = 1.0 + vibratoDepth * SmoothRamp((t - 0.35) / 0.5) * std::sin(TwoPi * vibratoHz * t);
    phase += TwoPi * hz * vibrato / SampleRate;
    const double envelope = SmoothRamp(x / attack) * (1.0 - SmoothRamp((x - held) / release)) *
                            (0.8 + 0.2 * std::exp(-t / 0.25));
    const double v = std::sin(phase) + 0.18 * std::sin(2 * phase) + 0.06 * std::sin(3 * phase);
    const auto s = static_cast<float>(v * gain * envelope);
    bus.Add(start + i, s * 0.95f, s * 1.05f);
  }
}
