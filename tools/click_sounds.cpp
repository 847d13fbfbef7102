#include "tools/click_sounds.h"

#include <cmath>
#include <numbers>

namespace {

// Raised-cosine ramps at both ends: the first and last samples are exactly 0.
double Ends(int i, int frames, int fadeIn, int fadeOut) {
  double g = 1.0;
  if (i < fadeIn) g *= 0.5 - 0.5 * std::cos(std::numbers::pi * i / fadeIn);
  const int fromEnd = frames - 1 - i;
  if (fromEnd < fadeOut) g *= 0.5 - 0.5 * std::cos(std::numbers::pi * fromEnd / fadeOut);
  return g;
}

}  // namespace

Sound ClickBeepSound() {
  const int frames = SampleRate * 80 / 1000;  // 80 ms
  std::vector<float> out(frames);
  const double f = 1046.5;  // C6
  for (int i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / SampleRate;
    // A struck bell: the fundamental with a quieter octave and twelfth that die away faster.
    const double tone = std::sin(2 * std::numbers::pi * f * t) +
                        0.35 * std::exp(-t / 0.012) * std::sin(2 * std::numbers::pi * 2 * f * t) +
                        0.12 * std::exp(-t / 0.008) * std::sin(2 * std::numbers::pi * 3 * f * t);
    const double envelope = std::exp(-t / 0.03) * Ends(i, frames, SampleRate * 3 / 1000, SampleRate * 15 / 1000);
    out[i] = static_cast<float>(0.42 * tone * envelope);
  }
  return SoundFromFloat(out, 1);
}

Sound ClickZipSound() {
  const int frames = SampleRate * 120 / 1000;  // 120 ms
  std::vector<float> out(frames);
  const double duration = static_cast<double>(frames) / SampleRate;
  const double fStart = 1900, fEnd = 380;
  double phase = 0;
  for (int i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / SampleRate;
    // An exponential glide down a little over two octaves.
    const double f = fStart * std::pow(fEnd / fStart, t / duration);
    phase += 2 * std::numbers::pi * f / SampleRate;
    // A few odd harmonics give it a reedy buzz, unlike the pure beep.
    const double tone = std::sin(phase) + 0.3 * std::sin(3 * phase) + 0.12 * std::sin(5 * phase);
    const double envelope = Ends(i, frames, SampleRate * 4 / 1000, SampleRate * 40 / 1000);
    out[i] = static_cast<float>(0.36 * tone * envelope);
  }
  return SoundFromFloat(out, 1);
}
