// The bundled loop played the way the game plays it: the data folder's default "music" read as the game
// reads it, opened by Audio::Start, looped by the music's own gapless pass. What the sink is given is the
// same frames again after exactly one loop's length, and the seam is no louder a step than the music's.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "audio/audio.h"
#include "audio/music_source.h"
#include "platform/test_doors.h"
#include "tests/support/audio_fixtures.h"
#include "tools/music_bus.h"

namespace {

constexpr std::uint64_t Loop = LoopFrames;
constexpr std::uint64_t Recorded = 2 * Loop + Loop / 2;  // through two seams

// The largest difference, on either side, between the frames from `a` and those from `b`, over `frames`.
int LargestDifference(const std::vector<std::int16_t>& pcm, std::uint64_t a, std::uint64_t b, std::uint64_t frames) {
  int largest = 0;
  for (std::uint64_t i = 0; i < 2 * frames; ++i) largest = std::max(largest, std::abs(pcm[2 * a + i] - pcm[2 * b + i]));
  return largest;
}

// RMS of the steps between neighbouring frames of one side over [from, from + frames).
double TypicalStep(const std::vector<std::int16_t>& pcm, std::uint64_t from, std::uint64_t frames, int side) {
  double sum = 0;
  for (std::uint64_t i = from + 1; i < from + frames; ++i) {
    const double d = pcm[2 * i + side] - pcm[2 * (i - 1) + side];
    sum += d * d;
  }
  return std::sqrt(sum / static_cast<double>(frames - 1));
}

class BundledLoop : public ::testing::Test {
 protected:
  void SetUp() override {
    UseHeadlessAudio();
    MusicResetProbe();
    MusicRecordFast(pcm.data(), Recorded);
    before = std::filesystem::current_path();
    std::filesystem::current_path(TESSALY_BUILD_DATA_DIR);  // as the game enters its data folder
  }
  void TearDown() override {
    Audio::Free();
    MusicRecordFast(nullptr, 0);
    std::filesystem::current_path(before);
  }
  std::vector<std::int16_t> pcm = std::vector<std::int16_t>(2 * Recorded);
  std::filesystem::path before;
};

TEST_F(BundledLoop, PlaysOnWithoutAGapOrACut) {
  const MusicSource source = ReadMusicSource();  // no play folder entered: the data folder's default
  ASSERT_TRUE(StartMusicPlaying(source.text)) << source.text;
  // As fast as it decodes: two and a half passes in well under a second here; bounded anyway.
  for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
       MusicReadProbe().frames < Recorded && std::chrono::steady_clock::now() < end;) {
    Audio::Update();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_GE(MusicReadProbe().frames, Recorded) << "the music stopped before its second seam";
  ASSERT_EQ(Audio::MusicPlaying(), 1);

  // Each pass gives the frames of the one before, one loop later (the sink's conversion to 16 bits dithers
  // by a step or two), so nothing is lost or put between two passes. GStreamer's Vorbis decoder keeps one
  // frame past the last page's length (1693441 of 1693440 frames, measured; libvorbisfile gives the
  // length exactly): 23 us a pass, which is allowed, and no more.
  std::uint64_t period = 0;
  for (const std::uint64_t length : {Loop, Loop + 1})
    if (period == 0 && LargestDifference(pcm, 0, length, Loop / 2) <= 4) period = length;
  ASSERT_NE(period, 0u) << "the second pass does not begin where the first ended, nor a frame later";
  EXPECT_LE(LargestDifference(pcm, 0, period, Loop), 4) << "the second pass is not the first again";
  EXPECT_LE(LargestDifference(pcm, period, 2 * period, Recorded - 2 * period), 4) << "nor the third the second";
  // The check tells a shift of one frame: the music changes far more than that from frame to frame.
  EXPECT_GT(LargestDifference(pcm, 0, period + 1, Loop / 2), 400);
  // No silence at a seam (the frames around it are music) and no click (no step beyond the music's own),
  // the frame the decoder keeps included.
  for (const std::uint64_t seam : {period, 2 * period})
    for (int side = 0; side < 2; ++side) {
      const double typical = TypicalStep(pcm, seam - 4410, 8820, side);
      EXPECT_GT(typical, 10) << "silence around the seam at frame " << seam;
      for (std::uint64_t frame = Loop - period + seam - 1; frame <= seam; ++frame) {
        const double step = std::abs(pcm[2 * frame + side] - pcm[2 * (frame - 1) + side]);
        EXPECT_LE(step, 4 * typical) << "a click at frame " << frame << ", side " << side;
      }
    }
}

}  // namespace
