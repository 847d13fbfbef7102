// The music decoded for real: loopback internet streams (Ogg, MP3) and looping files, on the fake
// sink whose probe sees the decoded audio.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "audio/audio.h"
#include "audio/music_source.h"
#include "platform/music.h"
#include "tests/audio/audio_fixtures.h"
#include "tests/audio/loopback_server.h"

namespace {

constexpr std::uint64_t FramesPerSecond = 44100;

// The game's frame loop in miniature: Update about every 10 ms for `ms` real milliseconds.
void RunFrames(std::int32_t ms) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    Audio::Update();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

class MusicPlay : public ::testing::Test {
 protected:
  void SetUp() override { UseHeadlessAudio(); }
  void TearDown() override { Audio::Free(); }
  PlayFolder folder;
};

struct StreamCase {
  const char* name;
  const char* encoder;
  const char* contentType;
  const char* path;
  double seconds;
  std::int32_t repeatBody;  // MP3 frames follow one another: the same bytes again make an endless stream
};

const StreamCase StreamCases[] = {
    {"ogg", "vorbisenc ! oggmux", "application/ogg", "/radio.ogg", 20.0, 0},
    {"mp3", "lamemp3enc", "audio/mpeg", "/radio.mp3", 2.0, 1},
};

TEST_F(MusicPlay, LoopbackStreamsDecodeWithOneGetWithoutLineEnd) {
  for (const StreamCase& row : StreamCases) {
    SCOPED_TRACE(row.name);
    ASSERT_TRUE(EncodeTone("body", row.encoder, row.seconds));
    LoopbackServer::Options options;
    options.body = ReadFile("body");
    options.contentType = row.contentType;
    options.repeatBody = row.repeatBody;
    LoopbackServer server(options);
    WriteFile("music", server.Url(row.path) + "\r\n");  // saved with a CRLF line end

    MusicResetProbe();
    Audio::Start(ReadMusicSource().text);
    EXPECT_EQ(Audio::MusicPlaying(), 1);
    RunFrames(1500);
    MusicProbe probe = MusicReadProbe();
    EXPECT_GT(probe.frames, FramesPerSecond / 2) << "decoded frames";
    EXPECT_GT(probe.peak, 4000) << "a tone at half scale peaks near 16384";
    EXPECT_EQ(Audio::MusicPlaying(), 1);
    std::vector<std::string> requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0], std::string("GET ") + row.path + " HTTP/1.1");
    Audio::Free();
  }
}

struct FileCase {
  const char* name;
  const char* encoder;
};

const FileCase FileCases[] = {
    {"ogg", "vorbisenc ! oggmux"},
    {"wav", "wavenc"},
    {"mp3", "lamemp3enc ! id3v2mux"},
};

TEST_F(MusicPlay, OneSecondFileStillPlaysAfterThree) {
  for (const FileCase& row : FileCases) {
    SCOPED_TRACE(row.name);
    std::string name = std::string("loop.") + row.name;
    ASSERT_TRUE(EncodeTone(name, row.encoder, 1.0));
    MusicResetProbe();
    Audio::Start((name + "\n").c_str());
    ASSERT_EQ(Audio::MusicPlaying(), 1);
    RunFrames(3200);
    MusicProbe afterThree = MusicReadProbe();
    EXPECT_GE(afterThree.frames, 3 * FramesPerSecond) << "three passes of a one-second file";
    RunFrames(300);
    MusicProbe later = MusicReadProbe();
    EXPECT_GT(later.frames, afterThree.frames + FramesPerSecond / 10) << "still playing";
    EXPECT_GT(later.peak, 4000);
    EXPECT_EQ(Audio::MusicPlaying(), 1);
    Audio::Free();
  }
}

}  // namespace
