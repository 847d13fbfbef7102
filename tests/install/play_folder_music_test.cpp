// The play folder's music file, named by the game's file table and handed to the folders as a value:
// copied from the data folder under that name and told apart by it once entered; a name too long for a
// path is refused, said, with nothing made.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/system/folders.h"
#include "tests/support/play_folder.h"

namespace {

class PlayFolderMusic : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(data / "res");
    WriteFile((data / "tune").string(), "res/loop.ogg");
    setenv("TESSALY_DATA_DIR", data.c_str(), 1);
    setenv("XDG_DATA_HOME", player.c_str(), 1);
    ASSERT_TRUE(FoldersFindData(found));
  }
  PlayFolder folder;
  const std::filesystem::path data = folder.home / "data";
  const std::filesystem::path player = folder.home / "player";  // made by the preparation
  FolderPath found;
  PlayFolderFiles play;
};

TEST_F(PlayFolderMusic, IsCopiedAndFoundByTheNameItIsGiven) {
  ASSERT_TRUE(FoldersPreparePlay(found, "tune", play));
  EXPECT_EQ(play.music, 1);
  EXPECT_EQ(ReadFile((player / "tessaly" / "tune").string()), "res/loop.ogg");
  EXPECT_FALSE(std::filesystem::exists(player / "tessaly" / "music")) << "a name the folders made up";
  ASSERT_TRUE(FoldersEnter(found, play));
  EXPECT_EQ(std::string(FoldersPlayFile("tune").text), (player / "tessaly" / "tune").string());
}

TEST_F(PlayFolderMusic, ANameTooLongForAPathIsRefusedWithNothingMade) {
  const std::string name(FolderPathSize, 'm');
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(FoldersPreparePlay(found, name.c_str(), play));
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("the play folder's path is too long"), std::string::npos) << said;
  EXPECT_FALSE(std::filesystem::exists(player)) << "made on the way to a refusal";
}

}  // namespace
