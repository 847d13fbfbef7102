#include "tools/music_voices.h"

#include <array>
#include <cmath>
#include <numbers>

namespace {

// 0 below 0, 1 above 1, and a smooth step between with zero slope at both ends.
double SmoothStep(double x) {
  if (x <= 0) return 0;
  if (x >= 1) return 1;
  return x * x * (3 - 2 * x);
}

// Rises over `attack` frames, holds, and falls over `release` frames after `held`.
double Envelope(double frame, double attack, double held, double release) {
  return SmoothStep(frame / attack) * (1.0 - SmoothStep((frame - held) / release));
}

// One cycle of a wave as a table read with linear interpolation: cheaper than sin() for every partial.
constexpr int TableSize = 4096;
using WaveTable = std::array<float, TableSize + 1>;

WaveTable MakeTable(const double* partials, int count) {
  WaveTable t{};
  for (int i = 0; i <= TableSize; ++i) {
    double v = 0;
    for (int k = 0; k < count; ++k) v += partials[k] * std::sin(2 * std::numbers::pi * (k + 1) * i / TableSize);
    t[static_cast<std::size_t>(i)] = static_cast<float>(v);
  }
  return t;
}

// The pad: harmonics falling off quickly, a warm, hollow tone without edges.
const WaveTable& PadTable() {
  static const WaveTable table = [] {
    double partials[8];
    for (int k = 0; k < 8; ++k) partials[k] = std::exp(-0.45 * k) / (k + 1);
    return MakeTable(partials, 8);
  }();
  return table;
}

// The tune: nearly a sine, with a breath of second and third harmonic.
const WaveTable& LeadTable() {
  static const WaveTable table = [] {
    const double partials[3] = {1.0, 0.18, 0.06};
    return MakeTable(partials, 3);
  }();
  return table;
}

double TableAt(const WaveTable& table, double phase) {
  const double x = phase * TableSize;
  const auto i = static_cast<std::size_t>(x);
  const double f = x - static_cast<double>(i);
  const float* t = table.data();
  return t[i] + (t[i + 1] - t[i]) * f;
}

double Wrap(double phase) { return phase >= 1.0 ? phase - 1.0 : phase; }

// A sine oscillator by rotation: one complex multiply a frame instead of a sin() call.
struct Phasor {
  double c, s, stepC, stepS;
  explicit Phasor(double hz)
      : c(1),
        s(0),
        stepC(std::cos(2 * std::numbers::pi * hz / SampleRate)),
        stepS(std::sin(2 * std::numbers::pi * hz / SampleRate)) {}
  double Next() {
    const double value = s;
    const double nc = c * stepC - s * stepS;
    s = s * stepC + c * stepS;
    c = nc;
    return value;
  }
};

// Renders `frames` frames; next(i) gives frame i as a left and right pair.
template <class Next>
NoteSound Render(std::int64_t frames, Next&& next) {
  NoteSound note{std::vector<float>(static_cast<std::size_t>(frames)),
                 std::vector<float>(static_cast<std::size_t>(frames))};
  float* l = note.left.data();
  float* r = note.right.data();
  for (std::int64_t i = 0; i < frames; ++i) {
    const auto [a, b] = next(i);
    l[i] = static_cast<float>(a);
    r[i] = static_cast<float>(b);
  }
  return note;
}

struct Pair {
  double left, right;
};

}  // namespace

NoteSound VoicePad(int pitch, double beats) {
  const WaveTable& table = PadTable();
  const double attack = 1.4 * SampleRate, release = 1.8 * SampleRate;
  const double held = beats * FramesPerBeat;
  const double hz = ScorePitchHz(pitch);
  const double detune[3] = {-0.07, 0.0, 0.07};  // semitones
  const double toLeft[3] = {0.85, 0.6, 0.35};
  double phase[3], step[3];
  for (int o = 0; o < 3; ++o) {
    phase[o] = std::fmod(0.31 * (pitch + o), 1.0);
    step[o] = hz * std::pow(2.0, detune[o] / 12.0) / SampleRate;
  }
  constexpr double gain = 0.045;
  return Render(static_cast<std::int64_t>(held + release), [&](std::int64_t i) {
    const double g = gain * Envelope(static_cast<double>(i), attack, held, release);
    double l = 0, r = 0;
    for (int o = 0; o < 3; ++o) {
      const double v = TableAt(table, phase[o]);
      phase[o] = Wrap(phase[o] + step[o]);
      l += v * toLeft[o];
      r += v * (1.2 - toLeft[o]);
    }
    return Pair{l * g, r * g};
  });
}

NoteSound VoicePluck(int pitch) {
  constexpr int Harmonics = 6;
  const double hz = ScorePitchHz(pitch);
  const double attack = 0.003 * SampleRate, held = 1.3 * SampleRate, fade = 0.3 * SampleRate;
  Phasor partial[Harmonics] = {Phasor(hz),     Phasor(2 * hz), Phasor(3 * hz),
                               Phasor(4 * hz), Phasor(5 * hz), Phasor(6 * hz)};
  double amplitude[Harmonics], decay[Harmonics];
  for (int k = 0; k < Harmonics; ++k) {
    amplitude[k] = std::pow(k + 1.0, -1.3);
    const double seconds = 0.85 / (1.0 + 0.7 * k);  // higher partials fade faster, as on a string
    decay[k] = std::exp(-1.0 / (seconds * SampleRate));
  }
  constexpr double gain = 0.16;
  return Render(static_cast<std::int64_t>(held + fade), [&](std::int64_t i) {
    double v = 0;
    for (int k = 0; k < Harmonics; ++k) {
      v += amplitude[k] * partial[k].Next();
      amplitude[k] *= decay[k];
    }
    v *= gain * Envelope(static_cast<double>(i), attack, held, fade);
    return Pair{v, v};
  });
}

NoteSound VoiceBass(int pitch, double beats) {
  const double hz = ScorePitchHz(pitch);
  const double held = beats * FramesPerBeat;
  const double attack = 0.012 * SampleRate, release = 0.15 * SampleRate;
  Phasor first(hz), second(2 * hz), third(3 * hz);
  // A pluck-like sag from full to 60 % over the first half second, one multiply a frame.
  const double sagStep = std::exp(-1.0 / (0.35 * SampleRate));
  double sag = 0.4;
  constexpr double gain = 0.17;
  const double warmth = std::tanh(1.2);
  return Render(static_cast<std::int64_t>(held + release), [&](std::int64_t i) {
    const double body = 0.6 + sag;
    sag *= sagStep;
    double v = first.Next() + 0.32 * second.Next() + 0.1 * third.Next();
    v = std::tanh(1.2 * v) / warmth;  // a touch of warmth
    const double s = v * gain * body * Envelope(static_cast<double>(i), attack, held, release);
    return Pair{s, s};
  });
}

NoteSound VoiceLead(int pitch, double beats) {
  const WaveTable& table = LeadTable();
  const double hz = ScorePitchHz(pitch);
  const double held = beats * FramesPerBeat;
  const double attack = 0.06 * SampleRate, release = 0.45 * SampleRate;
  const double vibratoDepth = 0.0045;  // about 8 cents, at 5 Hz, coming in after a third of a second
  const double vibratoStart = 0.35 * SampleRate, vibratoRise = 0.5 * SampleRate;
  Phasor vibrato(5.0);
  const double swellStep = std::exp(-1.0 / (0.25 * SampleRate));
  double swell = 0.2;
  double phase = 0;
  constexpr double gain = 0.13;
  return Render(static_cast<std::int64_t>(held + release), [&](std::int64_t i) {
    const double x = static_cast<double>(i);
    const double bend = 1.0 + vibratoDepth * SmoothStep((x - vibratoStart) / vibratoRise) * vibrato.Next();
    phase = Wrap(phase + hz * bend / SampleRate);
    const double s = TableAt(table, phase) * gain * (0.8 + swell) * Envelope(x, attack, held, release);
    swell *= swellStep;
    return Pair{s * 0.95, s * 1.05};
  });
}
