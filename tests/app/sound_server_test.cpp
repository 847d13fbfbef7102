// The real tessaly with a PulseAudio daemon of the test's own (a null sink whose monitor is recorded):
// the music sounds; keypad minus lowers the music alone, inside the game, never a stream volume of
// the server's; the next game starts with full music and full clicks; another program's stream of
// the same role keeps its level; the server's restore database keeps no volume; the clicks' device
// is closed while nothing sounds, and each stream is named for what it is.
#include "tests/support/sound_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "game/board.h"
#include "game/screen_layout.h"
#include "tests/support/desktop_parts.h"
#include "tests/support/game_process.h"
#include "tests/support/level_sound.h"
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
  // or "".
  // `said`: where its standard error goes; `verbose`: TESSALY_VERBOSE's value, or null for none.
  std::string StartGame(GameProcess& game, const std::vector<std::string>& arguments = {},
                        const std::string& said = "/dev/null", const char* verbose = nullptr) {
    game.Start(TESSALY_EXECUTABLE, arguments, folder.Path(), [this, &said, verbose] {
      folder.SetGameEnvironment();
      setenv("DISPLAY", server.display.c_str(), 1);
      setenv("SDL_AUDIODRIVER", "pulseaudio", 1);
      setenv("PULSE_SERVER", sound.Address().c_str(), 1);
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

}  // namespace
