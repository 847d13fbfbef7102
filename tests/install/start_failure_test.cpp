// A game that cannot start says why on standard error, naming the paths, and exits with status 1,
// leaving nothing half made: no data folder, a missing or unreadable picture, a play folder that cannot
// be made for a reason other than the disk (tests/install/disk_test.cpp has the disks that refuse it).
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/start_failure.h"
#include "game/game_files.h"
#include "tests/support/game_process.h"
#include "tests/support/plain_pictures.h"
#include "tests/support/row_name.h"
#include "tests/support/x_server.h"

namespace {

// The game without any display: the box and the window go to SDL's dummy driver, so a start-up
// failure after them shows too.
CommandResult StartHeadless(const std::string& environment) {
  // Bounded: a game that does start would otherwise play on.
  return RunCommand("timeout 10 env -i " + SanitizerEnvironment() +
                    "PATH=/usr/bin:/bin SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + environment + " " +
                    TESSALY_EXECUTABLE);
}

TEST(NoDataFolder, TessalyDataDirNamingNothingIsSaidAndNothingIsMade) {
  PlayFolder folder{play::SavePictures};
  const std::string missing = folder.Path() + "/no-such-folder";
  const CommandResult run = StartHeadless("HOME='" + folder.home.string() + "' TESSALY_DATA_DIR='" + missing + "'");
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_NE(run.err.find("no game data in " + missing), std::string::npos) << run.err;
  EXPECT_FALSE(std::filesystem::exists(folder.home / ".local")) << "a play folder was made without data";
}

TEST(NoDataFolder, AnExecutableAwayFromItsInstallNamesWhereItLooked) {
  PlayFolder folder{play::SavePictures};
  const std::filesystem::path bin = folder.home / "bin";
  std::filesystem::create_directory(bin);
  std::filesystem::copy_file(TESSALY_EXECUTABLE, bin / "tessaly");
  const CommandResult run = RunCommand("env -i " + SanitizerEnvironment() + "PATH=/usr/bin:/bin HOME='" +
                                       folder.home.string() + "' '" + (bin / "tessaly").string() + "'");
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_NE(run.err.find("no game data in " + bin.string() + "/../share/tessaly"), std::string::npos) << run.err;
  EXPECT_FALSE(std::filesystem::exists(folder.home / ".local"));
}

struct PictureCase {
  const char* name;
  const char* picture;
  bool folderInItsPlace;  // a folder where the picture should be: present, yet not a picture
};

const PictureCase pictureCases[] = {
    {"AGem", GameFilePath(GemFile(5)), false},
    {"TheBackground", GameFilePath(GameFile::Background), false},
    {"TheResultsScreen", GameFilePath(GameFile::Results), false},
    {"TheSelectionMark", GameFilePath(GameFile::Mark), false},
    {"AFolderInAGemsPlace", GameFilePath(GemFile(0)), true},
};

class MissingPicture : public ::testing::TestWithParam<PictureCase> {};

TEST_P(MissingPicture, IsNamedAndTheGameEndsWithStatusOne) {
  const PictureCase& row = GetParam();
  PlayFolder folder{play::SavePictures};
  folder.Write("result", "7 (Level 1)");
  std::filesystem::remove(folder.path / row.picture);
  if (row.folderInItsPlace) std::filesystem::create_directory(folder.path / row.picture);
  const CommandResult run = StartHeadless(folder.GameEnvironment());
  EXPECT_EQ(run.status, 1) << row.name << "\n" << run.err;
  EXPECT_NE(run.err.find("the picture " + folder.Path() + "/" + row.picture + " is missing or cannot be read"),
            std::string::npos)
      << row.name << ": " << run.err;
  EXPECT_EQ(folder.Read("result"), "7 (Level 1)") << row.name;
}

INSTANTIATE_TEST_SUITE_P(Rows, MissingPicture, ::testing::ValuesIn(pictureCases), RowName<MissingPicture::ParamType>);

// The pictures as drawn in a healthy folder start the game: the failure above is the missing one's.
TEST(MissingPicture, NoneMissingPlaysOn) {
  PlayFolder folder{play::SavePictures};
  GameProcess game;
  game.Start(TESSALY_EXECUTABLE, {}, "/", [&] {
    UseFreshSession(folder.home.string(), "");
    folder.SetGameEnvironment();
    setenv("SDL_VIDEODRIVER", "dummy", 1);
  });
  EXPECT_EQ(game.WaitForExit(std::chrono::seconds(2)), -1) << "the game ended at start-up";
}

struct PlayFolderCase {
  const char* name;
  const char* dataHome;   // XDG_DATA_HOME, relative to the test's folder unless absolute
  bool musicUnreadable;   // the data folder's "music" is a folder: the copy fails after the folders
  const char* takenBack;  // a folder the game made on the way, which must be gone again
  const char* reason;     // said after the path ("" when not checked)
};

const PlayFolderCase playFolderCases[] = {
    {"ARegularFileAsTheDataHome", "a-file", false, "", "tessaly/a-file/tessaly: Not a directory"},
    {"ADataHomeThatCannotBeMade", "/proc/tessaly-no-such/share", false, "",
     "/proc/tessaly-no-such/share/tessaly: No such file or directory"},
    {"TheDefaultMusicCannotBeCopied", "new/share", true, "new", "tessaly/new/share/tessaly/music"},
};

class UnwritablePlayFolder : public ::testing::TestWithParam<PlayFolderCase> {};

TEST_P(UnwritablePlayFolder, IsSaidAndNothingIsLeftHalfMade) {
  const PlayFolderCase& row = GetParam();
  PlayFolder data{play::SavePictures};
  PlayFolder scratch;
  WriteFile(scratch.Path() + "/a-file", "not a folder");
  if (row.musicUnreadable) std::filesystem::create_directory(data.path / "music");
  const std::string home = row.dataHome[0] == '/' ? row.dataHome : scratch.Path() + "/" + row.dataHome;
  const CommandResult run = StartHeadless("HOME='" + scratch.Path() + "' TESSALY_DATA_DIR='" + data.Path() +
                                          "' XDG_DATA_HOME='" + home + "'");
  EXPECT_EQ(run.status, 1) << row.name << "\n" << run.err;
  EXPECT_NE(run.err.find("cannot prepare the play folder"), std::string::npos) << row.name << ": " << run.err;
  EXPECT_NE(run.err.find(row.reason), std::string::npos) << row.name << ": " << run.err;
  EXPECT_EQ(ReadFile(scratch.Path() + "/a-file"), "not a folder") << row.name;
  if (row.takenBack[0] != '\0') {
    EXPECT_FALSE(std::filesystem::exists(scratch.path / row.takenBack)) << row.name << ": left behind";
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, UnwritablePlayFolder, ::testing::ValuesIn(playFolderCases),
                         RowName<UnwritablePlayFolder::ParamType>);

// A data home the game could not keep its files under is refused at start with what is wrong, and nothing
// is made: too long for the files (4082 bytes), too long for a path (5000), a link loop, deeper than the
// 32 new folders the game keeps to take back.
struct RefusedHomeCase {
  const char* name;
  std::size_t length;  // of XDG_DATA_HOME, made of folders of 200 bytes below the test's folder; 0: a loop
  const char* reason;
  int depth = 0;  // instead: this many new one-letter folders below the test's folder
};

const RefusedHomeCase refusedHomeCases[] = {
    {"TooLongForItsFiles", 4082, "the play folder's path is too long"},
    {"TooLongForAPath", 5000, "the play folder's path is too long"},
    {"ALinkLoop", 0, "Too many levels of symbolic links"},
    {"ThirtyThreeNewFoldersDeep", 0, "File name too long", 32},
};

void PrintTo(const RefusedHomeCase& row, std::ostream* out) { *out << row.name; }

class RefusedDataHome : public ::testing::TestWithParam<RefusedHomeCase> {};

TEST_P(RefusedDataHome, IsSaidAtStartAndNothingIsMade) {
  const RefusedHomeCase& row = GetParam();
  PlayFolder data{play::SavePictures};
  PlayFolder scratch;
  std::string home = scratch.Path() + "/loop";
  std::filesystem::create_symlink("loop", home);
  if (row.length > 0) {
    home = scratch.Path();
    while (home.size() + 201 <= row.length) home += "/" + std::string(200, 'd');
    home += "/" + std::string(row.length - home.size() - 1, 'e');
    ASSERT_EQ(home.size(), row.length);
  }
  if (row.depth > 0) {
    home = scratch.Path();
    for (int i = 0; i < row.depth; ++i) home += "/d";  // and tessaly below: one more than is kept
  }
  const CommandResult run = StartHeadless("HOME='" + scratch.Path() + "' TESSALY_DATA_DIR='" + data.Path() +
                                          "' XDG_DATA_HOME='" + home + "'");
  EXPECT_EQ(run.status, 1) << row.name << "\n" << run.err;
  EXPECT_NE(run.err.find(row.reason), std::string::npos) << row.name << ": " << run.err;
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch.path), std::filesystem::directory_iterator()), 2)
      << row.name << ": made on the way (the folder holds res/ and the loop)";
}

INSTANTIATE_TEST_SUITE_P(Rows, RefusedDataHome, ::testing::ValuesIn(refusedHomeCases), RowName<RefusedHomeCase>);

}  // namespace

namespace {

// On a large screen the pictures are made on their own thread while the box is up: a missing 1x picture
// still ends the start after the box, naming its path in the failure's own box, with status 1.
TEST(MissingPicture, OnALargeScreenIsNamedAfterTheBoxAndTheGameEndsWithStatusOne) {
  XServer server("1920x1080x24");
  ASSERT_FALSE(server.display.empty()) << "Xvfb did not start (scripts/setup installs it)";
  PlayFolder folder{play::SavePictures};
  const char* picture = GameFilePath(GemFile(5));
  std::filesystem::remove(folder.path / picture);
  PlayFolder scratch;
  const std::string said = (scratch.path / "said").string();
  GameProcess process;
  process.Start(TESSALY_EXECUTABLE, {}, "/", [&] {
    UseFreshSession(scratch.Path(), server.display);
    setenv("TESSALY_DATA_DIR", folder.path.c_str(), 1);
    setenv("XDG_DATA_HOME", (scratch.path / "xdg").c_str(), 1);
    if (std::freopen(said.c_str(), "w", stderr) == nullptr) _exit(126);
  });
  ASSERT_TRUE(CloseIntroduction(server.display)) << "the box never showed\n" << ReadFile(said);
  // What it says is shown in a box of its own, then the game ends.
  EXPECT_TRUE(CloseBox(server.display, StartFailureTitle)) << ReadFile(said);
  EXPECT_EQ(process.WaitForExit(std::chrono::seconds(30)), 1) << ReadFile(said);
  EXPECT_NE(ReadFile(said).find("the picture " + folder.Path() + "/" + picture + " is missing or cannot be read"),
            std::string::npos)
      << ReadFile(said);
}

}  // namespace
