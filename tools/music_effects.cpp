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

// Delay lengths in frames at 44100 Hz, mutually prime-ish so the echoes do not pile up; the right side
// is 23 frames longer for width.
constexpr int CombFrames[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr int AllPassFrames[4] = {556, 441, 341, 225};
constexpr int RightSpread = 23;

struct Comb {
  std::array<float, CombFrames[7] + RightSpread> line{};  // room for the longest
  int frames = 0;
  int at = 0;
  float store = 0;
  float Process(float in, float feedback, float damp) {
    const float out = line[at];
    store = out * (1 - damp) + store * damp;
    line[at] = in + store * feedback;
    if (++at == frames) at = 0;
    return out;
  }
};

struct AllPass {
  std::array<float, AllPassFrames[0] + RightSpread> line{};  // room for the longest
  int frames = 0;
  int at = 0;
  float Process(float in) {
    const float delayed = line[at];
    const float out = delayed - in;
    line[at] = in + delayed * 0.5f;
    if (++at == frames) at = 0;
    return out;
  }
};

struct RoomSide {
  std::array<Comb, 8> combs;
  std::array<AllPass, 4> allPasses;

  explicit RoomSide(int spread) {
    for (int i = 0; i < 8; ++i) combs[i].frames = CombFrames[i] + spread;
    for (int i = 0; i < 4; ++i) allPasses[i].frames = AllPassFrames[i] + spread;
  }

  float Process(float in) {
    constexpr float feedback = 0.86f, damp = 0.3f;  // dies away by 60 dB in about 1.4 s
    float out = combs[0].Process(in, feedback, damp);
    for (int i = 1; i < 8; ++i) out += combs[i].Process(in, feedback, damp);
    for (AllPass& allPass : allPasses) out = allPass.Process(out);
    return out;
  }
};

}  // namespace

namespace {

// Runs one side of the room over the loop: first over its last seconds only, to fill the room with the tail
// that the start must hear (what came before that has died away by then: 0.86^190, about 1e-12), then over the
// whole loop, kept.
void RunSide(const MusicBus& dry, int spread, std::vector<float>& out) {
  constexpr float inputGain = 0.018f;
  constexpr int warmFrames = 6 * SampleRate;
  auto room = std::make_unique<RoomSide>(spread);  // about 60 KB of delay lines
  for (int i = LoopFrames - warmFrames; i < LoopFrames; ++i) room->Process((dry.left[i] + dry.right[i]) * inputGain);
  for (int i = 0; i < LoopFrames; ++i) out[i] = room->Process((dry.left[i] + dry.right[i]) * inputGain);
}

}  // namespace

MusicBus EffectReverb(const MusicBus& dry) {
  MusicBus wet;
  std::thread right([&] { RunSide(dry, RightSpread, wet.right); });
  RunSide(dry, 0, wet.left);
  right.join();
  return wet;
}
