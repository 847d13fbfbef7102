// The real tessaly with a PulseAudio daemon of the test's own (a null sink whose monitor is recorded):
// the music sounds; keypad minus lowers the music alone, inside the game, never a stream volume of
// the server's; the next game starts with full music and full clicks; another program's stream of
// the same role keeps its level; the server's restore database keeps no volume; the clicks' device
// is closed while nothing sounds, and each stream is named for what it is.
#include "tests/support/sound_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/board.h"
#include "game/screen_layout.h"
#include "tests/support/audio_fixtures.h"
#include "tests/support/desktop_parts.h"
#include "tests/support/game_process.h"
#include "tests/support/level_sound.h"
#include "tests/support/loopback_server.h"
#include "tests/support/plain_pictures.h"
#include "tests/support/row_name.h"
#include "tests/support/x_server.h"

namespace {

using namespace std::chrono_literals;

constexpr std::int16_t MusicValue = 8000;  // the music: one level, so that a short recording measures it
constexpr std::int16_t ClickValue = 3000;  // both clicks

class SoundServerGame : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(server.display.empty()) << "Xvfb did not start (scripts/setup installs it)";
    ASSERT_TRUE(sound.Ready()) << "no PulseAudio daemon (scripts/setup test installs it):\n" << sound.Log();
    WriteLevelWav(folder.Path() + "/tone.wav", 44100 * 4, MusicValue);
    WriteLevelWav(folder.Path() + "/res/beep", 4410, ClickValue);  // 0.1 s: clicks 0.4 s apart never overlap
    WriteLevelWav(folder.Path() + "/res/zip", 4410, ClickValue);
    folder.Write("music", "tone.wav\n");
    folder.Write("result", "");
  }

  // A game on the test's display and sound server, its box closed, its board at rest; its window id,
  // or "". `said`: where its standard error goes; `verbose`: TESSALY_VERBOSE's value, or null for none.
  // Without `withSound` it has no sound server at all and no audio driver named, as a player's session
  // without one.
  std::string StartGame(GameProcess& game, const std::vector<std::string>& arguments = {},
                        const std::string& said = "/dev/null", const char* verbose = nullptr, bool withSound = true) {
    game.Start(TESSALY_EXECUTABLE, arguments, folder.Path(), [this, &said, verbose, withSound] {
      folder.SetGameEnvironment();
      setenv("DISPLAY", server.display.c_str(), 1);
      if (withSound) {
        setenv("SDL_AUDIODRIVER", "pulseaudio", 1);
        setenv("PULSE_SERVER", sound.Address().c_str(), 1);
      } else {
        unsetenv("SDL_AUDIODRIVER");
        setenv("PULSE_SERVER", ("unix:" + folder.Path() + "/no-server").c_str(), 1);
      }
      unsetenv("SDL_VIDEODRIVER");
      unsetenv("TESSALY_VERBOSE");
      if (verbose != nullptr) setenv("TESSALY_VERBOSE", verbose, 1);
      if (std::freopen(said.c_str(), "w", stderr) == nullptr) _exit(126);
    });
    if (!CloseIntroduction(server.display) || !WaitForStillBoard()) return "";
    return GameWindow(server.display);
  }

  // Waits for the opening board replacement to end (input waits meanwhile): the same board twice,
  // every cell a gem, no line.
  bool WaitForStillBoard() {
    std::vector<int> previous;
    for (auto deadline = std::chrono::steady_clock::now() + 20s; std::chrono::steady_clock::now() < deadline;) {
      const Screenshot shot = TakeScreenshot(server.display);
      std::vector<int> kinds;
      Board board;
      for (int i = 0; !shot.Empty() && i < CellCount; ++i) {
        const int kind = play::KindOfColor(shot.At(BoardOriginX + CellSize * (i % BoardSize) + CellSize / 2,
                                                   BoardOriginY + CellSize * (i / BoardSize) + CellSize / 2));
        if (kind < 0) break;
        kinds.push_back(kind);
        board.cells[i] = kind;
      }
      if (static_cast<int>(kinds.size()) == CellCount && kinds == previous && board.CountMatches() == 0) return true;
      previous = kinds;
      std::this_thread::sleep_for(200ms);
    }
    return false;
  }

  // A stream found by its name, once it is heard at all: a new stream sounds after the null sink's
  // latency (about 1 s, more on a loaded machine). The stream is looked up again on every try: a GStreamer
  // sink first opens a short-lived stream of the same name to probe the server, and the one found first
  // may be that one, gone by the time it is recorded. Sets the stream found; its level, or 0.
  double HeardLevel(const std::string& name, int& stream, const std::string& key = "media.name") {
    SoundServer::Level level;
    for (auto deadline = std::chrono::steady_clock::now() + 15s; std::chrono::steady_clock::now() < deadline;) {
      stream = sound.StreamNamed(name, 3000ms, key);
      if (stream < 0) continue;
      level = sound.Record(stream, 0.6);
      if (level.rms > 0.01) return sound.Record(stream, 0.6).rms;
    }
    return level.rms;
  }

  // The time number's row of the screen, which changes at every frame of play.
  std::vector<std::uint32_t> TimeNumber() {
    const Screenshot shot = TakeScreenshot(server.display);
    std::vector<std::uint32_t> row;
    for (int y = HudTops[3]; !shot.Empty() && y < HudTops[3] + HudTextHeight; ++y)
      for (int x = 0; x < HudRight; ++x) row.push_back(shot.At(x, y));
    return row;
  }

  void ClickCell(int column, int row) {
    Capture("DISPLAY=" + server.display + " xdotool mousemove " +
            std::to_string(BoardOriginX + CellSize * column + CellSize / 2) + " " +
            std::to_string(BoardOriginY + CellSize * row + CellSize / 2) + " click 1 2>&1");
  }

  void Keys(const std::string& window, const std::string& keys) {
    Capture("DISPLAY=" + server.display + " xdotool windowfocus --sync " + window + " key " + keys + " 2>&1");
  }

  // The loudest click heard over five clicks on a cell, from the clicks' own stream; -1 without one.
  double ClickPeak() {
    const std::string click = "DISPLAY=" + server.display + " xdotool mousemove " +
                              std::to_string(BoardOriginX + CellSize / 2) + " " +
                              std::to_string(BoardOriginY + CellSize / 2) + " click 1 2>&1";
    Capture(click);  // opens the device when it rested
    const int stream = sound.StreamNamed("Sounds", 3000ms);
    if (stream < 0) return -1;
    auto recording = std::async(std::launch::async, [&] { return sound.Record(stream, 2.5); });
    for (int i = 0; i < 4; ++i) {
      std::this_thread::sleep_for(400ms);
      Capture(click);
    }
    return recording.get().peak;
  }

  XServer server;
  SoundServer sound;
  PlayFolder folder{play::SavePictures};
};

TEST_F(SoundServerGame, VolumeKeysMoveThisRunsMusicOnlyAndNothingIsKept) {
  // Another program of the role the game's streams have.
  DesktopProgram other;
  other.Start(server.display, folder.Path(),
              "env " + sound.Environment() +
                  "gst-launch-1.0 -q audiotestsrc volume=0.25 ! pulsesink client-name=Other "
                  "'stream-properties=props,media.role=game,media.name=Other'");
  int otherStream = -1;
  const double otherBefore = HeardLevel("Other", otherStream, "application.name");
  ASSERT_GE(otherStream, 0) << "the other program's stream never came";
  ASSERT_GT(otherBefore, 0.1);

  double musicFull = 0, clicksFull = 0;
  {
    GameProcess game;
    const std::string window = StartGame(game);
    ASSERT_FALSE(window.empty());
    int music = -1;
    musicFull = HeardLevel("Music", music);
    ASSERT_GE(music, 0) << "no stream named Music";
    EXPECT_NEAR(musicFull, MusicValue / 32768.0, 0.02) << "the music at full volume";
    clicksFull = ClickPeak();
    EXPECT_NEAR(clicksFull, ClickValue / 32768.0, 0.01) << "the clicks at full volume";

    Keys(window, "KP_Subtract KP_Subtract KP_Subtract KP_Subtract KP_Subtract");
    std::this_thread::sleep_for(2000ms);  // what the null sink (about 1 s ahead) and the music's buffer held
    EXPECT_LT(sound.Record(music, 0.6).rms, musicFull / 50) << "five steps down: the music is silent";
    EXPECT_EQ(sound.VolumeOf(music), "100%") << "the server's stream volume never moves";
    EXPECT_NEAR(ClickPeak(), clicksFull, clicksFull * 0.05) << "the clicks keep their volume";
    EXPECT_NEAR(sound.Record(otherStream, 0.6).rms, otherBefore, otherBefore * 0.05) << "the other program";
  }  // the first game is killed: what the server would keep, it has kept by now

  GameProcess game;
  const std::string window = StartGame(game);
  ASSERT_FALSE(window.empty());
  int music = -1;
  EXPECT_NEAR(HeardLevel("Music", music), musicFull, musicFull * 0.05) << "the next game's music starts full";
  ASSERT_GE(music, 0);
  EXPECT_NEAR(ClickPeak(), clicksFull, clicksFull * 0.05) << "the next game's clicks start full";
  EXPECT_NEAR(sound.Record(otherStream, 0.6).rms, otherBefore, otherBefore * 0.05) << "the other program";
  EXPECT_EQ(sound.VolumeOf(otherStream), "100%");
  ASSERT_TRUE(PressQUntil(server.display, [](const Screenshot& now) { return now.At(5, 5) == play::ResultsColor; }));
  EXPECT_EQ(game.WaitForExit(20s), 0);
  EXPECT_EQ(sound.RestoredVolumes(), std::vector<std::string>{}) << "volumes the server keeps for the next run";
}

// Between clicks nothing of the game's streams silence to the server: the clicks' stream is gone a
// few seconds after the last click, and the next click is heard again.
TEST_F(SoundServerGame, TheClicksDeviceRestsWhileNothingSounds) {
  GameProcess game;
  const std::string window = StartGame(game);
  ASSERT_FALSE(window.empty());
  ASSERT_GE(sound.StreamNamed("Music", 10000ms), 0);
  const double first = ClickPeak();
  EXPECT_GT(first, 0.05);
  bool rested = false;
  for (auto deadline = std::chrono::steady_clock::now() + 10s;
       !rested && std::chrono::steady_clock::now() < deadline;) {
    rested = sound.StreamNamed("Sounds", 0ms) < 0;
    std::this_thread::sleep_for(200ms);
  }
  EXPECT_TRUE(rested) << "the clicks' stream stayed open with nothing to play";
  EXPECT_NEAR(ClickPeak(), first, first * 0.05) << "a click after the rest";
}

// A normal start says nothing on standard error, from the box to the exit; asked with --verbose or
// TESSALY_VERBOSE, it says what it runs with, one line each, for a fault report.
struct VerboseStart {
  const char* name;
  const char* argument;  // or null
  const char* variable;  // TESSALY_VERBOSE's value, or null
  int says;              // 1: the lines below; 0: nothing at all
};

const VerboseStart verboseStarts[] = {
    {"NormalStart", nullptr, nullptr, 0},       {"VariableOff", nullptr, "0", 0},     {"VariableEmpty", nullptr, "", 0},
    {"VerboseOption", "--verbose", nullptr, 1}, {"VerboseVariable", nullptr, "1", 1},
};

class SaysWhatItRunsWith : public SoundServerGame, public ::testing::WithParamInterface<VerboseStart> {};

TEST_P(SaysWhatItRunsWith, OnlyWhenAsked) {
  const VerboseStart& row = GetParam();
  const std::string said = folder.Path() + "/said";
  {
    GameProcess game;
    std::vector<std::string> arguments;
    if (row.argument != nullptr) arguments.push_back(row.argument);
    ASSERT_FALSE(StartGame(game, arguments, said, row.variable).empty());
    ASSERT_GE(sound.StreamNamed("Music", 10000ms), 0) << "the music never played";
    ASSERT_TRUE(PressQUntil(server.display, [](const Screenshot& now) { return now.At(5, 5) == play::ResultsColor; }));
    EXPECT_EQ(game.WaitForExit(20s), 0);
  }
  const std::string text = folder.Read("said");
  if (row.says == 0) {
    EXPECT_EQ(text, "") << row.name;
    return;
  }
  const std::string lines[] = {
      "tessaly: data folder " + folder.Path() + ", play folder ",
      "tessaly: video driver x11, full screen on the desktop's 1024 x 768\n",  // XServer's screen
      "tessaly: presenting through the ",
      "tessaly: audio driver pulseaudio, the clicks at 44100 Hz in 2 channels\n",
      "tessaly: music from the file \"tone.wav\"\n",
  };
  std::size_t from = 0;
  for (const std::string& line : lines) {
    const std::size_t at = text.find(line, from);
    EXPECT_NE(at, std::string::npos) << row.name << ": no \"" << line << "\" in order in:\n" << text;
    if (at != std::string::npos) from = at + line.size();
  }
  std::size_t count = 0;
  for (char c : text) count += c == '\n';
  EXPECT_EQ(count, std::size(lines)) << row.name << ": one line each, nothing else:\n" << text;
}

INSTANTIATE_TEST_SUITE_P(Rows, SaysWhatItRunsWith, ::testing::ValuesIn(verboseStarts), RowName<VerboseStart>);

// A click that opens the rested clicks' device while the sound server is stopped: the frames go on (the
// click is late or silent), and an end signal then ends the game with the sound server named as what
// does not answer, never the display, which does.
TEST_F(SoundServerGame, AStoppedSoundServerHoldsNoFrame) {
  const std::string errors = folder.Path() + "/errors";
  GameProcess game;
  const std::string window = StartGame(game, {}, errors);
  ASSERT_FALSE(window.empty());
  ASSERT_GE(sound.StreamNamed("Music", 10000ms), 0);
  bool rested = false;
  for (auto deadline = std::chrono::steady_clock::now() + 10s;
       !rested && std::chrono::steady_clock::now() < deadline;) {
    rested = sound.StreamNamed("Sounds", 0ms) < 0;
    std::this_thread::sleep_for(200ms);
  }
  ASSERT_TRUE(rested) << "the clicks' device never rested";

  sound.Pause();
  ClickCell(0, 0);
  std::this_thread::sleep_for(500ms);
  const std::vector<std::uint32_t> before = TimeNumber();
  std::this_thread::sleep_for(1500ms);
  const std::vector<std::uint32_t> after = TimeNumber();
  ASSERT_FALSE(before.empty());
  EXPECT_NE(before, after) << "the time number stood still: a frame waits on the stopped sound server";

  kill(game.pid, SIGTERM);
  const int status = game.WaitForExit(30s);
  sound.Resume();
  EXPECT_NE(status, -1) << "the game did not end";
  const std::string said = ReadFile(errors);
  EXPECT_NE(said.find("the sound server does not answer"), std::string::npos) << said;
  EXPECT_EQ(said.find("display"), std::string::npos) << said;
}

// The music is a station that sends a few seconds and then nothing: its source gives up 2 s later
// with an error, which stops the music, and the game reopens it a second later. The sound server is
// stopped before that error comes: the music's stop and reopen wait on it, and the frames go on
// meanwhile; an end signal then ends the game, naming the sound server.
TEST_F(SoundServerGame, AStreamThatFailsWhileTheServerIsStoppedHoldsNoFrame) {
  ASSERT_TRUE(EncodeTone(folder.Path() + "/tone.ogg", "vorbisenc ! oggmux", 20.0));
  LoopbackServer::Options options;
  options.body = folder.Read("tone.ogg");
  options.firstBurst = options.body.size();  // all at once, then the line stays open and silent
  LoopbackServer station(options);
  folder.Write("music", station.Url("/live") + "\n");
  const std::string errors = folder.Path() + "/errors";
  GameProcess game;
  ASSERT_FALSE(StartGame(game, {}, errors).empty());
  ASSERT_GE(sound.StreamNamed("Music", 10000ms), 0) << ReadFile(errors);
  sound.Pause();
  std::this_thread::sleep_for(3000ms);  // the source's 2 s timeout has run out: the music stops
  const std::vector<std::uint32_t> before = TimeNumber();
  std::this_thread::sleep_for(2000ms);  // and is reopened
  const std::vector<std::uint32_t> after = TimeNumber();
  ASSERT_FALSE(before.empty());
  EXPECT_NE(before, after) << "the time number stood still: a frame waits on the stopped sound server";

  kill(game.pid, SIGTERM);
  const int status = game.WaitForExit(30s);
  sound.Resume();
  const std::string said = ReadFile(errors);
  EXPECT_EQ(status, 0) << "the game did not end by itself: " << said;
  EXPECT_NE(said.find("the sound server does not answer"), std::string::npos) << said;
  EXPECT_EQ(said.find("display"), std::string::npos) << said;
}

// The sound server is stopped before the game starts: start-up does not wait for it, the board comes and
// plays, a click is silent, and an end signal, at once or in play, ends the game naming the sound server.
struct StoppedAtStart {
  const char* name;
  bool signalAtOnce;  // the end signal as soon as the box is closed, while the game starts
};

const StoppedAtStart stoppedAtStarts[] = {{"SignalWhileStarting", true}, {"SignalInPlay", false}};

class StoppedSoundServerAtStart : public SoundServerGame, public ::testing::WithParamInterface<StoppedAtStart> {};

TEST_P(StoppedSoundServerAtStart, StartsAndEndsWithoutIt) {
  const StoppedAtStart& row = GetParam();
  const std::string errors = folder.Path() + "/errors";
  sound.Pause();
  GameProcess game;
  if (row.signalAtOnce) {
    game.Start(TESSALY_EXECUTABLE, {}, folder.Path(), [this, &errors] {
      folder.SetGameEnvironment();
      setenv("DISPLAY", server.display.c_str(), 1);
      setenv("SDL_AUDIODRIVER", "pulseaudio", 1);
      setenv("PULSE_SERVER", sound.Address().c_str(), 1);
      unsetenv("SDL_VIDEODRIVER");
      unsetenv("TESSALY_VERBOSE");
      if (std::freopen(errors.c_str(), "w", stderr) == nullptr) _exit(126);
    });
    ASSERT_TRUE(CloseIntroduction(server.display));
    // The window is there: the game catches end signals, and its sound starts now.
    for (auto deadline = std::chrono::steady_clock::now() + 10s;
         GameWindow(server.display).empty() && std::chrono::steady_clock::now() < deadline;)
      std::this_thread::sleep_for(20ms);
  } else {
    ASSERT_FALSE(StartGame(game, {}, errors).empty()) << "no board with the sound server stopped: " << ReadFile(errors);
    ClickCell(0, 0);
    const std::vector<std::uint32_t> before = TimeNumber();
    std::this_thread::sleep_for(1500ms);
    ASSERT_FALSE(before.empty());
    EXPECT_NE(before, TimeNumber()) << "the time number stood still";
  }
  kill(game.pid, SIGTERM);
  const auto signalled = std::chrono::steady_clock::now();
  const int status = game.WaitForExit(30s);
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - signalled);
  sound.Resume();
  EXPECT_EQ(status, 0) << row.name << ": the game did not end by itself";
  EXPECT_LT(took.count(), 6000) << row.name;
  const std::string said = ReadFile(errors);
  EXPECT_NE(said.find("the sound server does not answer"), std::string::npos) << row.name << ": " << said;
  EXPECT_EQ(said.find("display"), std::string::npos) << row.name << ": " << said;
}

INSTANTIATE_TEST_SUITE_P(Rows, StoppedSoundServerAtStart, ::testing::ValuesIn(stoppedAtStarts),
                         RowName<StoppedAtStart>);

// The processor time every thread of `pid` but its main one has used so far, in clock ticks.
long OtherThreadsTicks(pid_t pid) {
  long ticks = 0;
  for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task")) {
    if (task.path().filename() == std::to_string(pid)) continue;
    const std::string stat = ReadFile(task.path().string() + "/stat");
    const std::size_t name = stat.rfind(')');  // the thread's name may hold spaces
    if (name == std::string::npos) continue;
    std::istringstream fields(stat.substr(name + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {  // fields 14 and 15: user and system time
      if (i == 14) utime = std::atol(field.c_str());
      if (i == 15) stime = std::atol(field.c_str());
    }
    ticks += utime + stime;
  }
  return ticks;
}

// No sound server and no sound card: the game says so in one line (nothing of ALSA's), plays silent,
// and decodes no music, so that no thread but the game's own uses the processor.
TEST_F(SoundServerGame, WithoutASoundDeviceTheGameSaysSoAndDecodesNoMusic) {
  std::error_code absent;
  if (std::filesystem::exists("/dev/snd", absent) && !std::filesystem::is_empty("/dev/snd", absent))
    GTEST_SKIP() << "this machine has a sound card: ALSA would play";
  ASSERT_TRUE(EncodeTone(folder.Path() + "/tune.ogg", "vorbisenc ! oggmux", 4.0));
  folder.Write("music", "tune.ogg\n");
  const std::string errors = folder.Path() + "/errors";
  GameProcess game;
  ASSERT_FALSE(StartGame(game, {}, errors, nullptr, false).empty()) << ReadFile(errors);
  const long before = OtherThreadsTicks(game.pid);
  const std::vector<std::uint32_t> timeBefore = TimeNumber();
  std::this_thread::sleep_for(5s);
  const long used = OtherThreadsTicks(game.pid) - before;
  EXPECT_NE(TimeNumber(), timeBefore) << "the game plays";
  EXPECT_LE(used, 1) << "ticks of " << sysconf(_SC_CLK_TCK) << " a second used beside the game's thread over 5 s";
  ASSERT_TRUE(PressQUntil(server.display, [](const Screenshot& now) { return now.At(5, 5) == play::ResultsColor; }));
  EXPECT_EQ(game.WaitForExit(20s), 0);
  const std::string said = ReadFile(errors);
  EXPECT_NE(said.find("tessaly: no sound device was found; the game plays without sound\n"), std::string::npos) << said;
  std::istringstream lines(said);
  int soundLines = 0;
  for (std::string line; std::getline(lines, line);) soundLines += line.find("sound") != std::string::npos ? 1 : 0;
  EXPECT_EQ(soundLines, 1) << "said once: " << said;
  EXPECT_EQ(said.find("ALSA"), std::string::npos) << said;
}

}  // namespace
