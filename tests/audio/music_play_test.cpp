// The music decoded for real: loopback internet streams (Ogg, MP3), looping files, opens that get
// no answer, and a station that goes away and comes back. The fake sink's probe sees the audio.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <thread>

#include "audio/audio.h"
#include "audio/music_source.h"
#include "game/game_files.h"
#include "platform/sound/music.h"
#include "platform/system/clock.h"
#include "platform/test_doors.h"
#include "tests/support/audio_fixtures.h"
#include "tests/support/loopback_server.h"
#include "tests/support/row_name.h"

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

// Frames until `done` holds or `ms` real milliseconds have passed; whether it held.
template <typename Condition>
bool RunFramesUntil(std::int32_t ms, Condition done) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    Audio::Update();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return done();
}

// How many lines of `text` hold `words`.
int LinesSaying(const std::string& text, const std::string& words) {
  int count = 0;
  for (std::size_t at = text.find(words); at != std::string::npos; at = text.find(words, at + 1)) ++count;
  return count;
}

class MusicPlay : public ::testing::Test {
 protected:
  void SetUp() override {
    UseHeadlessAudio();
    MusicResetProbe();
    WriteLevelWav(GameFilePath(GameFile::Beep), 22050, 3000);
    WriteLevelWav(GameFilePath(GameFile::Zip), 22050, 3000);
  }
  void TearDown() override {
    Audio::Free();
    ClockUseReal();
  }
  PlayFolder folder;
};

struct StreamCase {
  const char* name;
  const char* encoder;
  const char* contentType;
  const char* path;
  double seconds;
  std::int32_t repeatBody;  // MP3 frames follow one another: the same bytes again make an endless stream
  std::int32_t sayLength;   // 1: a file on a static server, its length told, no byte ranges served
};

void PrintTo(const StreamCase& row, std::ostream* out) { *out << row.name; }

const StreamCase StreamCases[] = {
    {"ogg", "vorbisenc ! oggmux", "application/ogg", "/radio.ogg", 1.0, 1, 0},
    {"mp3", "lamemp3enc", "audio/mpeg", "/radio.mp3", 2.0, 1, 0},
    {"ogg_file", "vorbisenc ! oggmux", "application/ogg", "/loop.ogg", 4.0, 0, 1},
    {"mp3_file", "lamemp3enc ! id3v2mux", "audio/mpeg", "/loop.mp3", 4.0, 0, 1},
};

class LoopbackStream : public MusicPlay, public ::testing::WithParamInterface<StreamCase> {};

TEST_P(LoopbackStream, DecodesWithOneGetWithoutLineEnd) {
  const StreamCase& row = GetParam();
  ASSERT_TRUE(EncodeTone("body", row.encoder, row.seconds));
  LoopbackServer::Options options;
  options.body = ReadFile("body");
  options.contentType = row.contentType;
  options.repeatBody = row.repeatBody;
  options.sayLength = row.sayLength;
  LoopbackServer server(options);
  WriteFile("music", server.Url(row.path) + "\r\n");  // saved with a CRLF line end

  EXPECT_TRUE(StartMusicPlaying(ReadMusicSource().text));
  RunFrames(2500);
  MusicProbe probe = MusicReadProbe();
  EXPECT_GT(probe.frames, FramesPerSecond * 2) << "decoded frames";
  EXPECT_GT(probe.peak, 4000) << "a tone at half scale peaks near 16384";
  EXPECT_EQ(Audio::MusicPlaying(), 1);
  std::vector<std::string> requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0], std::string("GET ") + row.path + " HTTP/1.1");
}

INSTANTIATE_TEST_SUITE_P(Rows, LoopbackStream, ::testing::ValuesIn(StreamCases), RowName<StreamCase>);

struct FileCase {
  const char* name;
  const char* encoder;
};

void PrintTo(const FileCase& row, std::ostream* out) { *out << row.name; }

const FileCase FileCases[] = {
    {"ogg", "vorbisenc ! oggmux"},
    {"wav", "wavenc"},
    {"mp3", "lamemp3enc ! id3v2mux"},
};

class LoopingFile : public MusicPlay, public ::testing::WithParamInterface<FileCase> {};

TEST_P(LoopingFile, OneSecondStillPlaysAfterThree) {
  const FileCase& row = GetParam();
  std::string name = std::string("loop.") + row.name;
  ASSERT_TRUE(EncodeTone(name, row.encoder, 1.0));
  ASSERT_TRUE(StartMusicPlaying((name + "\n").c_str()));
  RunFrames(3500);
  MusicProbe afterThree = MusicReadProbe();
  EXPECT_GE(afterThree.frames, 3 * FramesPerSecond) << "three passes of a one-second file";
  RunFrames(300);
  MusicProbe later = MusicReadProbe();
  EXPECT_GT(later.frames, afterThree.frames + FramesPerSecond / 10) << "still playing";
  EXPECT_GT(later.peak, 4000);
  EXPECT_EQ(Audio::MusicPlaying(), 1);
}

INSTANTIATE_TEST_SUITE_P(Rows, LoopingFile, ::testing::ValuesIn(FileCases), RowName<FileCase>);

struct BreakCase {
  const char* name;
  void (*breakIt)(const char* path);
  std::int32_t rootReadsIt;  // 1: root reads it all the same (the tests may run as root)
};

void PrintTo(const BreakCase& row, std::ostream* out) { *out << row.name; }

const BreakCase BreakCases[] = {
    {"deleted", [](const char* path) { std::filesystem::remove(path); }, 0},
    {"cut_short", [](const char* path) { std::filesystem::resize_file(path, 0); }, 0},
    {"made_unreadable", [](const char* path) { chmod(path, 0); }, 1},
};

class BrokenLoop : public MusicPlay, public ::testing::WithParamInterface<BreakCase> {};

// The music file turns unreadable while it plays: the music stops at the end of the pass under way,
// and that is said once.
TEST_P(BrokenLoop, StopsTheMusicSaidOnce) {
  const BreakCase& row = GetParam();
  if (row.rootReadsIt && geteuid() == 0) GTEST_SKIP() << "root reads a file of any mode";
  ASSERT_TRUE(EncodeTone("loop.ogg", "vorbisenc ! oggmux", 1.0));
  ASSERT_TRUE(StartMusicPlaying("loop.ogg\n"));
  RunFrames(300);
  ::testing::internal::CaptureStderr();
  row.breakIt("loop.ogg");
  const bool stopped = RunFramesUntil(4000, [] { return Audio::MusicPlaying() == 0; });
  RunFrames(1200);  // past another pass's length
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(stopped);
  EXPECT_EQ(said, "tessaly: the music loop.ogg can no longer be read; the game plays on without it\n");
}

INSTANTIATE_TEST_SUITE_P(Rows, BrokenLoop, ::testing::ValuesIn(BreakCases), RowName<BreakCase>);

// A file slow to preroll (2 s of music, then 1.1 GB of zeros the Ogg reader searches through): Start
// returns before it has prerolled, the game goes on, and after 5 s it is given up, said once.
TEST_F(MusicPlay, AFileSlowToPrerollIsGivenUpSaidOnce) {
  ASSERT_TRUE(EncodeTone("slow.ogg", "vorbisenc ! oggmux", 2.0));
  std::filesystem::resize_file("slow.ogg", std::filesystem::file_size("slow.ogg") + (1100ull << 20));  // sparse
  ::testing::internal::CaptureStderr();
  Audio::Start("slow.ogg\n");
  EXPECT_EQ(Audio::MusicPlaying(), 0);
  EXPECT_EQ(Audio::Volume(), 100) << "the music is on its way";
  const bool givenUp = RunFramesUntil(6500, [] { return Audio::Volume() == -1; });
  RunFrames(300);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(givenUp);
  EXPECT_EQ(said, "tessaly: the music slow.ogg did not start within 5 s; the game plays on without it\n");
}

// A WAV with a header and no sound as the music: refused at once, not after the open's 5 s bound.
TEST_F(MusicPlay, AWavWithoutSoundIsRefusedAtOnce) {
  WriteLevelWav("empty.wav", 0, 0);
  const auto start = std::chrono::steady_clock::now();
  Audio::Start("empty.wav\n");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_EQ(Audio::MusicPlaying(), 0);
  Audio::PlayBeep();
  EXPECT_EQ(Audio::SamplesSounding(), 1) << "the clicks still play";
}

// A file of one sample, or of 10 ms, as the music: its passes come at most ten a second (each asked for
// at once, they kept a core busy), and it still plays.
TEST_F(MusicPlay, ATinyFileLoopsAtABoundedRate) {
  for (const std::int32_t frames : {1, 441}) {
    WriteLevelWav("tiny.wav", frames, 3000);
    ASSERT_TRUE(StartMusicPlaying("tiny.wav\n")) << frames;
    RunFrames(200);
    MusicResetProbe();
    RunFrames(1000);
    const std::uint64_t passes = MusicReadProbe().frames / static_cast<std::uint64_t>(frames);
    EXPECT_GE(passes, 2u) << frames << " frames: still looping";
    EXPECT_LE(passes, 15u) << frames << " frames";
    Audio::Free();
  }
}

struct SilentCase {
  const char* name;
  std::int32_t server;           // 0: nobody listens on the port
  std::int32_t stall;            // 1: the server accepts and never answers
  std::uint32_t bytesPerSecond;  // else it answers and sends its body this slowly, from the first byte
};

void PrintTo(const SilentCase& row, std::ostream* out) { *out << row.name; }

const SilentCase SilentCases[] = {
    {"refused_port", 0, 0, 0},
    {"accepts_never_sends", 1, 1, 0},
    {"trickles_two_bytes_a_second", 1, 0, 2},  // never fills the preroll, never times the socket out
};

class UnansweredOpen : public MusicPlay, public ::testing::WithParamInterface<SilentCase> {};

// The bound of the open is behaviour, not speed: without it the music would wait for ever on a stalled
// server. The game goes on meanwhile; once the bound has passed the music is given up, said once.
TEST_P(UnansweredOpen, IsGivenUpAfterTheBoundAndTheSamplesStillPlay) {
  const SilentCase& row = GetParam();
  std::uint16_t port = 0;
  {
    LoopbackServer probe({});
    port = probe.Port();
  }
  ASSERT_TRUE(EncodeTone("body", "vorbisenc ! oggmux", 1.0));
  LoopbackServer::Options options;
  options.body = ReadFile("body");
  options.repeatBody = 1;
  options.stall = row.stall;
  options.firstBurst = 0;
  options.bytesPerSecond = row.bytesPerSecond;
  options.port = port;
  std::unique_ptr<LoopbackServer> server;
  if (row.server) server = std::make_unique<LoopbackServer>(options);

  ::testing::internal::CaptureStderr();
  Audio::Start(("http://127.0.0.1:" + std::to_string(port) + "/live\n").c_str());
  Audio::PlayBeep();
  EXPECT_EQ(Audio::SamplesSounding(), 1) << "the clicks sound while the music opens";
  EXPECT_TRUE(RunFramesUntil(6500, [] { return Audio::Volume() == -1; })) << "the open is bounded to about 5 s";
  RunFrames(500);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(LinesSaying(said, "the game plays on without it"), 1) << said;
  EXPECT_EQ(Audio::MusicPlaying(), 0);
  if (server) {
    EXPECT_EQ(server->Requests().size(), 1u) << "the server was asked once";
  }
  Audio::PlayZip();  // the clicks' device may have rested meanwhile: the click sounds once it is back
  EXPECT_TRUE(RunFramesUntil(1000, [] { return Audio::SamplesSounding() >= 1; }));
  RunFrames(100);
  EXPECT_EQ(Audio::MusicPlaying(), 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, UnansweredOpen, ::testing::ValuesIn(SilentCases), RowName<SilentCase>);

// A station slow to answer: the game does not wait for it (Start returns before the server has
// answered at all), and the music joins once it has prerolled.
TEST_F(MusicPlay, MusicSlowToAnswerJoinsTheGameWhenReady) {
  ASSERT_TRUE(EncodeTone("body", "vorbisenc ! oggmux", 1.0));
  LoopbackServer::Options options;
  options.body = ReadFile("body");
  options.repeatBody = 1;
  options.answerAfterMs = 1200;  // within the HTTP source's 2 s timeout
  LoopbackServer server(options);
  Audio::Start(server.Url("/slow").c_str());
  EXPECT_EQ(Audio::MusicPlaying(), 0) << "Start waited for the music";
  EXPECT_EQ(Audio::Volume(), 100) << "the music is on its way";
  ASSERT_TRUE(RunFramesUntil(6000, [] { return Audio::MusicPlaying() == 1; })) << "the music never joined";
  MusicResetProbe();
  RunFrames(500);
  EXPECT_GT(MusicReadProbe().frames, FramesPerSecond / 4) << "it plays";
}

// The station drops the connection and is gone; it is asked again after 1 s (refused), then after
// 2 s more, when it is back. The pauses run on the game's clock, here the virtual one.
TEST_F(MusicPlay, DroppedStreamComesBackWhenTheServerIsThereAgain) {
  ClockUseVirtual(5000);
  ASSERT_TRUE(EncodeTone("stream.ogg", "vorbisenc ! oggmux", 2.0));
  LoopbackServer::Options options;
  options.body = ReadFile("stream.ogg");
  options.dropAfter = options.body.size();  // 2 s of music, then the line goes dead
  options.refuseAfterDrop = 1;
  auto first = std::make_unique<LoopbackServer>(options);
  std::uint16_t port = first->Port();
  ASSERT_TRUE(StartMusicPlaying(first->Url("/live").c_str()));
  Audio::VolumeDown();
  Audio::VolumeDown();
  Audio::VolumeDown();
  ASSERT_EQ(Audio::Volume(), 40);

  ASSERT_TRUE(RunFramesUntil(8000, [] { return Audio::MusicPlaying() == 0; })) << "the drop is noticed";
  EXPECT_EQ(first->Drops(), 1);
  EXPECT_EQ(first->Requests().size(), 1u);
  EXPECT_GT(MusicReadProbe().frames, FramesPerSecond * 3 / 2) << "the first connection played to its end";
  first.reset();

  ClockAdvance(999);
  RunFrames(200);
  EXPECT_EQ(Audio::MusicPlaying(), 0);
  ClockAdvance(1);  // the first retry, 1 s after the drop: refused
  RunFrames(500);
  EXPECT_EQ(Audio::MusicPlaying(), 0);

  options.dropAfter = 0;
  options.refuseAfterDrop = 0;
  options.port = port;
  LoopbackServer again(options);
  ClockAdvance(1999);
  RunFrames(300);
  EXPECT_EQ(again.Requests().size(), 0u) << "the second pause is 2 s";
  ClockAdvance(1);
  ASSERT_TRUE(RunFramesUntil(5000, [] { return Audio::MusicPlaying() == 1; })) << "back on the air";
  MusicResetProbe();
  RunFrames(800);
  MusicProbe probe = MusicReadProbe();
  EXPECT_GT(probe.frames, FramesPerSecond / 4);
  EXPECT_EQ(again.Requests().size(), 1u);
  EXPECT_EQ(Audio::Volume(), 40) << "the volume outlives the reconnection";
  // Half scale at 40 on the cubic scale: 16384 x 0.4^3, about 1049.
  EXPECT_GT(probe.peak, 900);
  EXPECT_LT(probe.peak, 1200);
}

// The station comes back too slowly ever to play: each reopen is given 5 s of the game's time and
// then the next is scheduled; no frame waits for the network meanwhile.
TEST_F(MusicPlay, ReopeningATricklingStationIsBoundedAndNeverBlocksAFrame) {
  ClockUseVirtual(0);
  ASSERT_TRUE(EncodeTone("stream.ogg", "vorbisenc ! oggmux", 1.0));
  LoopbackServer::Options options;
  options.body = ReadFile("stream.ogg");
  options.dropAfter = options.body.size();
  options.refuseAfterDrop = 1;
  auto first = std::make_unique<LoopbackServer>(options);
  std::uint16_t port = first->Port();
  ASSERT_TRUE(StartMusicPlaying(first->Url("/live").c_str()));
  ASSERT_TRUE(RunFramesUntil(8000, [] { return Audio::MusicPlaying() == 0; })) << "the drop is noticed";
  first.reset();

  options.dropAfter = 0;
  options.refuseAfterDrop = 0;
  options.repeatBody = 1;
  options.firstBurst = 0;
  options.bytesPerSecond = 2;
  options.port = port;
  LoopbackServer trickling(options);
  ClockAdvance(1000);  // the first retry
  auto longest = std::chrono::steady_clock::duration::zero();
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(2500);  // past the socket timeout
  while (std::chrono::steady_clock::now() < end) {
    auto before = std::chrono::steady_clock::now();
    Audio::Update();
    longest = std::max(longest, std::chrono::steady_clock::now() - before);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // A reopen that waited would hold a frame for the whole 5 s bound; making the source takes a few ms
  // (hundreds under the sanitizers on a busy machine).
  EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(longest).count(), 1500) << "no frame waits";
  EXPECT_EQ(trickling.Requests().size(), 1u);
  EXPECT_EQ(Audio::MusicPlaying(), 0);

  ClockAdvance(4999);
  RunFrames(200);
  EXPECT_EQ(trickling.Requests().size(), 1u) << "the attempt still has 1 ms";
  ClockAdvance(1);  // the attempt ends; the next comes 2 s later
  RunFrames(200);
  ClockAdvance(1999);
  RunFrames(200);
  EXPECT_EQ(trickling.Requests().size(), 1u);
  ClockAdvance(1);
  EXPECT_TRUE(RunFramesUntil(2000, [&] { return trickling.Requests().size() == 2u; })) << "asked again";
  EXPECT_EQ(Audio::MusicPlaying(), 0);
}

// Names that lead to something other than a regular file (as "music", as the file it names, as a click
// sound) are read as missing, at once: the pipeline's own open of a FIFO would hold the game for good.
TEST_F(MusicPlay, NothingButARegularFileIsReadOrWaitedFor) {
  struct Case {
    const char* name;
    const char* odd;  // made a FIFO nobody writes, or a folder
    bool folder;
    const char* music;  // "music" as written, or null to leave it missing
  } const cases[] = {
      {"music is a FIFO", "music", false, nullptr},
      {"music names a FIFO", "tune", false, "tune\n"},
      {"music names a folder", "tune", true, "tune\n"},
      {"the beep is a FIFO", GameFilePath(GameFile::Beep), false, nullptr},
  };
  for (const Case& c : cases) {
    Audio::Free();
    std::filesystem::remove_all(c.odd);
    std::filesystem::remove("music");
    std::filesystem::remove(GameFilePath(GameFile::Beep));
    if (std::string(c.odd) != GameFilePath(GameFile::Beep)) WriteLevelWav(GameFilePath(GameFile::Beep), 22050, 3000);
    if (c.folder) {
      std::filesystem::create_directory(c.odd);
    } else {
      ASSERT_EQ(mkfifo(c.odd, 0644), 0) << c.name;
    }
    if (c.music != nullptr) WriteFile("music", c.music);
    const auto start = std::chrono::steady_clock::now();
    const MusicSource source = ReadMusicSource();
    Audio::Start(source.text);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << c.name;
    EXPECT_EQ(source.text, std::string(c.music != nullptr ? c.music : "")) << c.name;
    EXPECT_EQ(Audio::MusicPlaying(), 0) << c.name;
    Audio::PlayBeep();
    EXPECT_EQ(Audio::SamplesSounding(), std::string(c.odd) == GameFilePath(GameFile::Beep) ? 0 : 1)
        << c.name << ": beep";
  }
}

}  // namespace
