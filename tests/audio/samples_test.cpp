// The click samples: at most five playbacks of one sample at a time, read from the mixer and heard
// in what SDL's disk driver writes; WAV or Ogg by content; no device; start and free again.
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

// Overlapping playbacks add up, so the peak divided by Level counts them. Five give 5000, far
// below the 16-bit limit of 32767, and nothing is clipped.
constexpr std::int16_t Level = 1000;
constexpr std::int32_t SampleFrames = 88200;  // 2 s: the rapid plays overlap even on a busy machine

// The folder is a member, so it exists before SetUp writes into it and is removed only after
// TearDown has freed the audio.
class Samples : public ::testing::Test {
 protected:
  void SetUp() override {
    UseHeadlessAudio();
    WriteLevelWav(GameFilePath(GameFile::Beep), SampleFrames, Level);
    WriteLevelWav(GameFilePath(GameFile::Zip), SampleFrames, Level);
    // The music has its own level, 2000, but goes out through GStreamer's sink, so it adds nothing
    // to the peaks recorded from SDL's device.
    WriteLevelWav("tune.wav", 44100, 2000);
    WriteFile("music", "tune.wav\n");
  }
  void TearDown() override { Audio::Free(); }
  PlayFolder folder;
};

// The cap holds for each sample separately: three beeps and six zips give 3 + 5 = 8, eight of each
// give 5 + 5 = 10.
struct CapCase {
  const char* name;
  std::int32_t beeps;
  std::int32_t zips;
  std::int32_t sounding;
};

const CapCase CapCases[] = {
    {"one beep", 1, 0, 1},   {"five beeps", 5, 0, 5},     {"eight beeps", 8, 0, 5},
    {"eight zips", 0, 8, 5}, {"eight of each", 8, 8, 10}, {"three and six", 3, 6, 8},
};

TEST_F(Samples, AtMostFiveOfOneSampleSoundAtOnce) {
  for (const CapCase& row : CapCases) {
    Audio::Start("tune.wav\n");
    for (std::int32_t i = 0; i < row.beeps; ++i) Audio::PlayBeep();
    for (std::int32_t i = 0; i < row.zips; ++i) Audio::PlayZip();
    EXPECT_EQ(Audio::SamplesSounding(), row.sounding) << row.name;
    // Freed in each row, so the next count starts from zero and not from samples still sounding.
    Audio::Free();
  }
}

struct HeardCase {
  const char* name;
  std::int32_t plays;
  std::int32_t musicDowns;  // volume steps down before the plays: the samples keep their volume
  std::int32_t peak;        // the loudest 16-bit value the device was given
};

// Five steps down take the volume from 100 to 0, yet the peak stays at 5000 because the volume
// calls act on the music alone.
const HeardCase HeardCases[] = {
    {"one play", 1, 0, 1 * Level},
    {"three plays", 3, 0, 3 * Level},
    {"eight plays", 8, 0, 5 * Level},
    {"eight plays, music silenced", 8, 5, 5 * Level},
};

TEST_F(Samples, DiskDriverHearsTheCap) {
  // Replaces the dummy driver chosen in SetUp, and has to come before Start opens the device.
  UseHeadlessAudio("disk");
  for (const HeardCase& row : HeardCases) {
    std::string output = folder.Path() + "/heard.raw";
    setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    Audio::Start("tune.wav\n");
    for (std::int32_t i = 0; i < row.musicDowns; ++i) Audio::VolumeDown();
    EXPECT_EQ(Audio::Volume(), 100 - 20 * row.musicDowns) << row.name;
    for (std::int32_t i = 0; i < row.plays; ++i) Audio::PlayZip();
    // Shorter than the 2 s samples, so none has ended and the plays overlap in what is recorded.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));  // the disk driver keeps real time
    Audio::Free();
    std::string raw = ReadFile(output);
    // A second is 44100 frames of 4 bytes, two sides of 16 bits each; a quarter of that is 44100
    // bytes. Without this check, a short recording would be harder to tell from a wrong peak.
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

// The broken row starts with the marker of a real Ogg page but has no valid page behind it, so
// recognising the format is not enough to make it play.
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
      // Two seconds of tone, so the zip is still sounding when it is counted. The file replaces
      // the one SetUp wrote, under the same name whatever the format.
      ASSERT_TRUE(EncodeTone(GameFilePath(GameFile::Zip), row.encoder, 2.0)) << row.name;
    } else {
      WriteFile(GameFilePath(GameFile::Zip), row.content);
    }
    Audio::Start("tune.wav\n");
    Audio::PlayZip();
    EXPECT_EQ(Audio::SamplesSounding(), row.sounds) << row.name;
    Audio::PlayBeep();
    // A refused zip leaves 0 + 1 = 1 and a good one 1 + 1 = 2: the beep loads whatever became of
    // the zip.
    EXPECT_EQ(Audio::SamplesSounding(), row.sounds + 1) << row.name << ": the other sample is unharmed";
    Audio::Free();
  }
}

TEST_F(Samples, MissingFilesLeaveTheirSampleOut) {
  // SetUp has written both samples, so the zip is taken away again before Start looks for it.
  std::remove(GameFilePath(GameFile::Zip));
  Audio::Start("");
  Audio::PlayZip();
  EXPECT_EQ(Audio::SamplesSounding(), 0);
  Audio::PlayBeep();
  EXPECT_EQ(Audio::SamplesSounding(), 1);
}

// No sound device: said once, in one line; every call returns, and no music is decoded for nobody.
TEST_F(Samples, WithoutADeviceEveryCallReturnsAndNoMusicIsDecoded) {
  UseHeadlessAudio("no-such-driver");
  MusicResetProbe();
  ::testing::internal::CaptureStderr();
  Audio::Start("tune.wav\n");
  Audio::PlayBeep();
  Audio::PlayZip();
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
  // The first pass runs before any Start, the second after a Start and Free, and both must look
  // the same: no samples, no music, a volume of -1. Free is also called with nothing started.
  for (int pass = 0; pass < 2; ++pass) {
    Audio::PlayBeep();
    Audio::PlayZip();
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
    Audio::PlayBeep();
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
  Audio::PlayBeep();
  ASSERT_EQ(Audio::SamplesSounding(), 1);
  for (auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(3600);
       std::chrono::steady_clock::now() < end;) {
    Audio::Update();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  Audio::PlayBeep();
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
