#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "app/game_objects.h"
#include "app/window_proc.h"
#include "audio/audio.h"
#include "game/board.h"
#include "game/game_files.h"
#include "game/screen_layout.h"
#include "platform/sound/music.h"
#include "platform/test_doors.h"
#include "platform/screen/window.h"
#include "tests/support/level_sound.h"
#include "tests/support/play_folder.h"
#include "tests/support/test_boards.h"

namespace {

TEST(BoardCellAt, CoversTheBoardWithoutGapsAndNothingElse) {
  constexpr int Left = BoardOriginX, Top = BoardOriginY;
  constexpr int Right = Left + BoardSize * CellSize, Bottom = Top + BoardSize * CellSize;
  // Rows come in pairs on either side of an edge: Right - 1 is still column 9, Right is outside.
  // An x of 65536 + 300 must miss, though cut to 16 bits it would be 300, which lies on the board.
  struct {
    int x, y;
    bool hit;
    int column, row;
  } const cases[] = {
      {Left, Top, true, 0, 0},
      {Right - 1, Bottom - 1, true, 9, 9},
      {Left + CellSize - 1, Top, true, 0, 0},
      {Left + CellSize, Top, true, 1, 0},
      {Left - 1, Top, false, 0, 0},
      {Right, Top, false, 0, 0},
      {Left, Top - 1, false, 0, 0},
      {Left, Bottom, false, 0, 0},
      {-1, 100, false, 0, 0},
      {300, -40, false, 0, 0},
      {65536 + 300, 100, false, 0, 0},
      {2000, 2000, false, 0, 0},
  };
  for (const auto& c : cases) {
    // No cell has the number -7, so a hit that leaves an output unwritten fails. After a miss the
    // outputs are not checked.
    std::int32_t column = -7, row = -7;
    EXPECT_EQ(BoardCellAt(c.x, c.y, column, row), c.hit) << c.x << "," << c.y;
    if (c.hit) {
      EXPECT_EQ(column, c.column) << c.x << "," << c.y;
      EXPECT_EQ(row, c.row) << c.x << "," << c.y;
    }
  }
}

Message LeftOn(int column, int row) {
  return {MessageKind::LeftButtonUp, 0, BoardOriginX + CellSize * column + 10, BoardOriginY + CellSize * row + 10, 0};
}

class WindowProcedure : public ::testing::Test {
 protected:
  void SetUp() override {
    gameState = GameState{};
    cells = DiagonalBoard();
    board = &cells;
  }
  // The global must not keep pointing at `cells`, which is destroyed with the fixture.
  void TearDown() override { board = nullptr; }
  Board cells;
};

// The steps build on one another: the right release proves something only because the left one
// before it has selected column 4, row 5.
TEST_F(WindowProcedure, ReleasesSelectDropAndQuit) {
  WindowProc({MessageKind::LeftButtonUp, 0, 264, 9, 0});
  EXPECT_EQ(gameState.selection.column, -1) << "a release beside the board is ignored";
  WindowProc({MessageKind::LeftButtonUp, 0, 265 + 75 * 4 + 10, 9 + 75 * 5 + 10, 0});
  EXPECT_EQ(gameState.selection.column, 4);
  EXPECT_EQ(gameState.selection.row, 5);
  WindowProc({MessageKind::RightButtonUp, 0, 5, 5, 0});
  EXPECT_EQ(gameState.selection.column, -1) << "a right release anywhere drops the selection";
  WindowProc({MessageKind::KeyUp, KeyPlus, 0, 0, 0});
  WindowProc({MessageKind::KeyUp, KeyAdd, 0, 0, 0});  // no music: nothing happens, nothing breaks
  EXPECT_EQ(gameState.quitRequested, 0);
  WindowProc({MessageKind::Timer, 0, 0, 0, 77});
  // The comparison is exact: this is the float nearest to 4998.8.
  EXPECT_EQ(gameState.timeBar, 4998.7998046875f) << "a tick of any timer";
  WindowProc({MessageKind::KeyUp, KeyQ, 0, 0, 0});
  EXPECT_EQ(gameState.quitRequested, 1);
}

// What the messages that sound play, each case from a fresh game: heard through SDL's disk driver, where
// each sound has a level of its own and playbacks that overlap add up.
constexpr std::int16_t BeepLevel = 1000, ZipLevel = 3000;

struct SoundCase {
  const char* name;
  Message messages[2];
  int count;
  std::int32_t peak;
};

const SoundCase SoundCases[] = {
    {"a cell selected: a beep", {LeftOn(4, 5)}, 1, BeepLevel},
    {"an exchange tried with a neighbour: two beeps", {LeftOn(4, 5), LeftOn(5, 5)}, 2, 2 * BeepLevel},
    {"a right release: a zip", {{MessageKind::RightButtonUp, 0, 5, 5, 0}}, 1, ZipLevel},
    {"beside the board: nothing", {{MessageKind::LeftButtonUp, 0, 264, 9, 0}}, 1, 0},
};

class WindowProcedureSounds : public WindowProcedure {
 protected:
  void SetUp() override {
    WindowProcedure::SetUp();
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", heard.c_str(), 1);
    MusicUseFakeSink();
  }
  void TearDown() override {
    unsetenv("SDL_DISKAUDIOFILE");
    WindowProcedure::TearDown();
  }
  // The case's messages from a fresh game and board, as a game's first moves.
  void Send(const SoundCase& c) {
    gameState = GameState{};
    cells = DiagonalBoard();
    for (int i = 0; i < c.count; ++i) WindowProc(c.messages[i]);
  }
  // The loudest sample the device was given since Audio::Start.
  std::int32_t HeardPeak() {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the disk driver keeps real time
    Audio::Free();
    return PeakOfRaw(ReadFile(heard));
  }
  PlayFolder folder;
  const std::string heard = folder.Path() + "/heard.raw";
};

TEST_F(WindowProcedureSounds, MessagesSoundTheSampleTheyAskFor) {
  WriteLevelWav(GameFilePath(GameFile::Beep), 22050, BeepLevel);  // half a second: the two of an exchange overlap
  WriteLevelWav(GameFilePath(GameFile::Zip), 22050, ZipLevel);
  for (const SoundCase& c : SoundCases) {
    Audio::Start("");
    Send(c);
    EXPECT_EQ(HeardPeak(), c.peak) << c.name;
  }
}

// A sound of the table that no message plays is one the player never hears: each sound, the others
// silent, is heard in one of the cases above.
TEST_F(WindowProcedureSounds, EverySoundIsPlayedByOneOfTheCases) {
  for (const GameFile sound : GameSounds) {
    for (const GameFile other : GameSounds) WriteLevelWav(GameFilePath(other), 22050, other == sound ? 1000 : 0);
    Audio::Start("");
    for (const SoundCase& c : SoundCases) Send(c);
    EXPECT_GT(HeardPeak(), 0) << GameFilePath(sound)
                              << " is played by none of SoundCases: add a row for the message that plays it";
  }
}

}  // namespace
