#include "tools/music_effects.h"

#include <array>
#include <memory>
#include <thread>
#include <vector>

MusicBus EffectPingPong(const MusicBus& dry, int delayFrames, float feedback) {
  // y = x + feedback * (the other side's y one delay ago); two turns: the first turn's start lacks only what
  // would have come from before it, and that has died away by feedback^(loop / delay), about 1e-34 here.
  MusicBus echo;
  for (int turn = 0; turn < 2; ++turn)
    for (int i = 0; i < LoopFrames; ++i) {
      const int back = (i - delayFrames + LoopFrames) % LoopFrames;
      const float l = dry.left[i] + feedback * echo.right[back];
      const float r = dry.right[i] + feedback * echo.left[back];
      echo.left[i] = l;
      echo.right[i] = r;
    }
  for (int i = 0; i < LoopFrames; ++i) {
    echo.left[i] -= dry.left[i];
    echo.right[i] -= dry.right[i];
  }
  return echo;
}

namespace {

template <int N>
struct Comb {
  std::array<float, N> line{};
  int at = 0;
  float store = 0;
  float Process(float in, float feedback, float damp) {
    const float out = line[at];
    store = out * (1 - damp) + store * damp;
    line[at] = in + store * feedback;
    if (++at == N) at = 0;
    return out;
  }
};

template <int N>
struct AllPass {
  std::array<float, N> line{};
  int at = 0;
  float Process(float in) {
    const float delayed = line[at];
    const float out = delayed - in;
    line[at] = in + delayed * 0.5f;
    if (++at == N) at = 0;
    return out;
  }
};

// Delay lengths in frames at 44100 Hz, mutually prime-ish so the echoes do not pile up; the right side
// is 23 frames longer for width.
template <int Spread>
struct RoomSide {
  Comb<1116 + Spread> c0;
  Comb<1188 + Spread> c1;
  Comb<1277 + Spread> c2;
  Comb<1356 + Spread> c3;
  Comb<1422 + Spread> c4;
  Comb<1491 + Spread> c5;
  Comb<1557 + Spread> c6;
  Comb<1617 + Spread> c7;
  AllPass<556 + Spread> a0;
  AllPass<441 + Spread> a1;
  AllPass<341 + Spread> a2;
  AllPass<225 + Spread> a3;

  float Process(float in) {
    constexpr float feedback = 0.86f, damp = 0.3f;  // dies away by 60 dB in about 1.4 s
    float out = c0.Process(in, feedback, damp) + c1.Process(in, feedback, damp) + c2.Process(in, feedback, damp) +
                c3.Process(in, feedback, damp) + c4.Process(in, feedback, damp) + c5.Process(in, feedback, damp) +
                c6.Process(in, feedback, damp) + c7.Process(in, feedback, damp);
    out = a0.Process(out);
    out = a1.Process(out);
    out = a2.Process(out);
    return a3.Process(out);
  }
};

}  // namespace

namespace {

// Runs one side of the room over the loop: first over its last seconds only, to fill the room with the tail
// that the start must hear (what came before that has died away by then: 0.86^190, about 1e-12), then over the
// whole loop, kept.
template <int Spread>
void RunSide(const MusicBus& dry, std::vector<float>& out) {
  constexpr float inputGain = 0.018f;
  constexpr int warmFrames = 6 * SampleRate;
  auto room = std::make_unique<RoomSide<Spread>>();  // about 35 KB of delay lines
  for (int i = LoopFrames - warmFrames; i < LoopFrames; ++i) room->Process((dry.left[i] + dry.right[i]) * inputGain);
  for (int i = 0; i < LoopFrames; ++i) out[i] = room->Process((dry.left[i] + dry.right[i]) * inputGain);
}

}  // namespace

MusicBus EffectReverb(const MusicBus& dry) {
  MusicBus wet;
  std::thread right([&] { RunSide<23>(dry, wet.right); });
  RunSide<0>(dry, wet.left);
  right.join();
  return wet;
}
