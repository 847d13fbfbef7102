// The volume steps on the music: up and down by 20 within 0..100, read back from the stream; and
// nothing at all without a stream.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "audio/audio.h"
#include "platform/sound/music.h"
#include "tests/support/audio_fixtures.h"

namespace {

// Sets the level of a playing stream, steps it through the audio calls and reads the result back.
// Tests that need a given start put it there with MusicSetVolume, so both interfaces must agree on
// one 0 to 100 scale, while -1 stands for no stream. Every test has its own folder with a level
// tone in it, and TearDown frees the audio before that folder member is destroyed.
class Volume : public ::testing::Test {
 protected:
  void SetUp() override {
    UseHeadlessAudio();
    WriteLevelWav("tune.wav", 44100, 2000);
  }
  void TearDown() override { Audio::Free(); }
  PlayFolder folder;
};

struct StepCase {
  const char* name;
  std::int32_t from;
  std::int32_t up;  // 1: VolumeUp, 0: VolumeDown
  std::int32_t to;
};

// A step moves by 20 from wherever the level is and does not snap to multiples of 20: 21 down
// gives 1. Past an end it is cut off: 90 up would be 110 and gives 100.
const StepCase StepCases[] = {
    {"90 up", 90, 1, 100}, {"100 up", 100, 1, 100}, {"0 up", 0, 1, 20},
    {"79 up", 79, 1, 99},  {"10 down", 10, 0, 0},   {"20 down", 20, 0, 0},
    {"21 down", 21, 0, 1}, {"0 down", 0, 0, 0},     {"100 down", 100, 0, 80},
};

TEST_F(Volume, StepsFromTheStreamsVolume) {
  ASSERT_TRUE(StartMusicPlaying("tune.wav\n"));
  EXPECT_EQ(Audio::Volume(), 100) << "the stream starts at its own full volume";
  for (const StepCase& row : StepCases) {
    MusicSetVolume(row.from);
    ASSERT_EQ(Audio::Volume(), row.from) << row.name;
    if (row.up) {
      Audio::VolumeUp();
    } else {
      Audio::VolumeDown();
    }
    EXPECT_EQ(Audio::Volume(), row.to) << row.name;
  }
}

TEST_F(Volume, EveryLevelReadsBackAsSet) {
  Audio::Start("tune.wav");
  for (std::int32_t level = 0; level <= 100; ++level) {
    MusicSetVolume(level);
    EXPECT_EQ(MusicGetVolume(), level);
  }
}

TEST_F(Volume, FiveStepsDownAndUpWalkTheWholeScale) {
  Audio::Start("tune.wav");
  // The fifth step reaches 0 and the sixth must stay there, so the climb below starts from a true
  // 0.
  const std::int32_t down[] = {80, 60, 40, 20, 0, 0};
  for (std::int32_t expected : down) {
    Audio::VolumeDown();
    EXPECT_EQ(Audio::Volume(), expected);
  }
  const std::int32_t up[] = {20, 40, 60, 80, 100, 100};
  for (std::int32_t expected : up) {
    Audio::VolumeUp();
    EXPECT_EQ(Audio::Volume(), expected);
  }
}

struct NoStreamCase {
  const char* name;
  const char* music;
};

const NoStreamCase NoStreamCases[] = {
    {"empty source", ""},
    {"file that is not there", "gone.ogg\n"},
    {"file that is no sound", "music\n"},
    {"capital HTTP taken as a file", "HTTP://127.0.0.1:1/live\n"},
};

TEST_F(Volume, WithoutAStreamTheKeysDoNothing) {
  // Makes the "music" row name a file that exists but holds plain text.
  WriteFile("music", "not a sound\n");
  for (const NoStreamCase& row : NoStreamCases) {
    Audio::Start(row.music);
    // What is no sound is found so beside the game, within the open's bound.
    for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(6);
         Audio::Volume() != -1 && std::chrono::steady_clock::now() < end;) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      Audio::Update();
    }
    // The wait ends at the first -1 or after six seconds, so a source that never gives up fails
    // here instead of hanging.
    EXPECT_EQ(Audio::MusicPlaying(), 0) << row.name;
    Audio::VolumeUp();
    Audio::VolumeDown();
    EXPECT_EQ(Audio::Volume(), -1) << row.name;
    Audio::Free();
  }
}

}  // namespace
