// The sounds of the file table: each Sound row loaded and played by its id; at most five playbacks of one
// sound at a time, read from the mixer and heard in what SDL's disk driver writes; WAV or Ogg by content;
// no device; start and free again.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "audio/audio.h"
#include "game/game_files.h"
#include "platform/sound/music.h"
#include "platform/test_doors.h"
#include "tests/support/audio_fixtures.h"

namespace {

constexpr std::int16_t Level = 1000;
constexpr std::int32_t SampleFrames = 88200;  // 2 s: the rapid plays overlap even on a busy machine

class Samples : public ::testing::Test {
 protected:
  void SetUp() override {
    UseHeadlessAudio();
    for (const GameFile sound : GameSounds) WriteLevelWav(GameFilePath(sound), SampleFrames, Level);
    WriteLevelWav("tune.wav", 44100, 2000);
    WriteFile("music", "tune.wav\n");
  }
  void TearDown() override { Audio::Free(); }
  PlayFolder folder;
};

static_assert(GameSounds.size() >= 2, "the cases below play one sound beside the others");

// Every row of the table, played once each: a Sound row sounds, any other row plays nothing.
TEST_F(Samples, EveryRowPlaysItsSoundOrNothing) {
  Audio::Start("tune.wav\n");
  for (int index = 0; index < GameFileCount; ++index) {
    const std::int32_t before = Audio::SamplesSounding();
    Audio::Play(static_cast<GameFile>(index));
    const std::int32_t sounds = GameFiles[index].kind == GameFileKind::Sound ? 1 : 0;
    EXPECT_EQ(Audio::SamplesSounding() - before, sounds) << GameFiles[index].path;
  }
  EXPECT_EQ(Audio::SamplesSounding(), static_cast<std::int32_t>(GameSounds.size()));
}

// Plays of the table's first sound and of each of the others; what sounds of the first and of each other.
struct CapCase {
  const char* name;
  std::int32_t firstPlays;
  std::int32_t otherPlays;
  std::int32_t firstSounding;
  std::int32_t otherSounding;
};

const CapCase CapCases[] = {
    {"one of the first", 1, 0, 1, 0},   {"five of the first", 5, 0, 5, 0}, {"eight of the first", 8, 0, 5, 0},
    {"eight of each other", 0, 8, 0, 5}, {"eight of each", 8, 8, 5, 5},    {"three and six", 3, 6, 3, 5},
};

TEST_F(Samples, AtMostFiveOfOneSoundSoundAtOnce) {
  const std::int32_t others = static_cast<std::int32_t>(GameSounds.size()) - 1;
  for (const CapCase& row : CapCases) {
    Audio::Start("tune.wav\n");
    for (std::int32_t i = 0; i < row.firstPlays; ++i) Audio::Play(GameSounds[0]);
    for (std::size_t other = 1; other < GameSounds.size(); ++other) {
      for (std::int32_t i = 0; i < row.otherPlays; ++i) Audio::Play(GameSounds[other]);
    }
    EXPECT_EQ(Audio::SamplesSounding(), row.firstSounding + others * row.otherSounding) << row.name;
    Audio::Free();
  }
}

struct HeardCase {
  const char* name;
  std::int32_t plays;
  std::int32_t musicDowns;  // volume steps down before the plays: the samples keep their volume
  std::int32_t peak;        // the loudest 16-bit value the device was given
};

const HeardCase HeardCases[] = {
    {"one play", 1, 0, 1 * Level},
    {"three plays", 3, 0, 3 * Level},
    {"eight plays", 8, 0, 5 * Level},
    {"eight plays, music silenced", 8, 5, 5 * Level},
};

TEST_F(Samples, DiskDriverHearsTheCap) {
  UseHeadlessAudio("disk");
  for (const HeardCase& row : HeardCases) {
    std::string output = folder.Path() + "/heard.raw";
    setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    Audio::Start("tune.wav\n");
    for (std::int32_t i = 0; i < row.musicDowns; ++i) Audio::VolumeDown();
    EXPECT_EQ(Audio::Volume(), 100 - 20 * row.musicDowns) << row.name;
    for (std::int32_t i = 0; i < row.plays; ++i) Audio::Play(GameFile::Zip);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));  // the disk driver keeps real time
    Audio::Free();
    std::string raw = ReadFile(output);
    EXPECT_GT(raw.size(), 44100u * 4u / 4u) << row.name << ": a quarter second or more was written";
    EXPECT_EQ(PeakOfRaw(raw), row.peak) << row.name;
  }
}

struct FormatCase {
  const char* name;
  const char* encoder;  // null: the file is written as `content`
  const char* content;
  std::int32_t sounds;
};

const FormatCase FormatCases[] = {
    {"wav", "wavenc", nullptr, 1},
    {"ogg", "vorbisenc ! oggmux", nullptr, 1},
    {"text", nullptr, "not a sound at all\n", 0},
    {"broken ogg: nothing leaks", nullptr, "OggS\x01\x02\xcd\x03\x04\x05", 0},
    {"empty", nullptr, "", 0},
};

TEST_F(Samples, ReadByContentWithoutExtension) {
  for (const FormatCase& row : FormatCases) {
    if (row.encoder != nullptr) {
      ASSERT_TRUE(EncodeTone(GameFilePath(GameFile::Zip), row.encoder, 2.0)) << row.name;
    } else {
      WriteFile(GameFilePath(GameFile::Zip), row.content);
    }
    Audio::Start("tune.wav\n");
    Audio::Play(GameFile::Zip);
    EXPECT_EQ(Audio::SamplesSounding(), row.sounds) << row.name;
    Audio::Play(GameFile::Beep);
    EXPECT_EQ(Audio::SamplesSounding(), row.sounds + 1) << row.name << ": the other sample is unharmed";
    Audio::Free();
  }
}

// Each sound's file missing in turn: that sound is left out, every other one plays.
TEST_F(Samples, AMissingFileLeavesItsSoundOut) {
  for (const GameFile missing : GameSounds) {
    for (const GameFile sound : GameSounds) WriteLevelWav(GameFilePath(sound), SampleFrames, Level);
    std::remove(GameFilePath(missing));
    Audio::Start("");
    Audio::Play(missing);
    EXPECT_EQ(Audio::SamplesSounding(), 0) << GameFilePath(missing);
    for (const GameFile sound : GameSounds) {
      if (sound != missing) Audio::Play(sound);
    }
    EXPECT_EQ(Audio::SamplesSounding(), static_cast<std::int32_t>(GameSounds.size()) - 1) << GameFilePath(missing);
    Audio::Free();
  }
}

// No sound device: said once, in one line; every call returns, and no music is decoded for nobody.
TEST_F(Samples, WithoutADeviceEveryCallReturnsAndNoMusicIsDecoded) {
  UseHeadlessAudio("no-such-driver");
  MusicResetProbe();
  ::testing::internal::CaptureStderr();
  Audio::Start("tune.wav\n");
  for (const GameFile sound : GameSounds) Audio::Play(sound);
  EXPECT_EQ(Audio::SamplesSounding(), 0);
  for (int frame = 0; frame < 30; ++frame) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    Audio::Update();
  }
  Audio::VolumeDown();
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(said, "tessaly: no sound device was found; the game plays without sound\n");
  EXPECT_EQ(Audio::MusicPlaying(), 0);
  EXPECT_EQ(Audio::Volume(), -1) << "no music";
  EXPECT_EQ(MusicReadProbe().frames, 0u) << "music decoded for no device";
  Audio::Free();
}

TEST_F(Samples, CallsBeforeStartAndAfterFreeDoNothing) {
  for (int pass = 0; pass < 2; ++pass) {
    for (const GameFile sound : GameSounds) Audio::Play(sound);
    Audio::VolumeUp();
    Audio::VolumeDown();
    Audio::Update();
    EXPECT_EQ(Audio::SamplesSounding(), 0);
    EXPECT_EQ(Audio::MusicPlaying(), 0);
    EXPECT_EQ(Audio::Volume(), -1);
    Audio::Free();
    if (pass == 0) {
      Audio::Start("tune.wav\n");
      Audio::Free();
    }
  }
}

TEST_F(Samples, StartFreeAndStartAgain) {
  for (int round = 0; round < 3; ++round) {
    MusicResetProbe();
    EXPECT_TRUE(StartMusicPlaying("tune.wav\n")) << "round " << round;
    Audio::Play(GameFile::Beep);
    EXPECT_EQ(Audio::SamplesSounding(), 1) << "round " << round;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Audio::Update();
    EXPECT_GT(MusicReadProbe().frames, 0u) << "round " << round;
    Audio::Free();
    EXPECT_EQ(Audio::MusicPlaying(), 0) << "round " << round;
    EXPECT_EQ(Audio::SamplesSounding(), 0) << "round " << round;
  }
}

// After 3 s of quiet the clicks' device rests; the next click opens it beside the game, so the click
// returns before the device is back and sounds a frame or so later, once it is.
TEST_F(Samples, AClickAfterTheRestSoundsWhenTheDeviceIsBack) {
  WriteLevelWav(GameFilePath(GameFile::Beep), 441, Level);  // 10 ms
  Audio::Start("");
  Audio::Play(GameFile::Beep);
  ASSERT_EQ(Audio::SamplesSounding(), 1);
  for (auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(3600);
       std::chrono::steady_clock::now() < end;) {
    Audio::Update();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  Audio::Play(GameFile::Beep);
  EXPECT_EQ(Audio::SamplesSounding(), 0) << "the click waited for the device to open";
  bool heard = false;
  for (int frame = 0; frame < 100 && !heard; ++frame) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    Audio::Update();
    heard = Audio::SamplesSounding() == 1;
  }
  EXPECT_TRUE(heard) << "the click never sounded once the device was back";
}

}  // namespace
