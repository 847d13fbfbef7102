// What the game tells the desktop about itself before its window and sound open: the window class the
// desktop entry matches, and the name and role its sound streams carry; and the README's address.
#include "platform/system/identity.h"

#include <SDL.h>
#include <glib.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/system/folders.h"
#include "tests/support/play_folder.h"

namespace {

TEST(Identity, NamesTheWindowClassAndTheSoundStreams) {
  unsetenv("SDL_VIDEO_X11_WMCLASS");
  unsetenv("PULSE_PROP");
  IdentitySet(TESSALY_NAME, "Tessaly");
  EXPECT_STREQ(getenv("SDL_VIDEO_X11_WMCLASS"), TESSALY_NAME);
  EXPECT_STREQ(SDL_GetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME), "Tessaly");
  EXPECT_STREQ(SDL_GetHint(SDL_HINT_AUDIO_DEVICE_STREAM_ROLE), "game");
  EXPECT_STREQ(g_get_application_name(), "Tessaly");
  EXPECT_STREQ(g_get_prgname(), TESSALY_NAME);
  EXPECT_STREQ(getenv("PULSE_PROP"), "media.role=game");
}

TEST(Identity, SettingsAlreadyInTheEnvironmentWin) {
  setenv("SDL_VIDEO_X11_WMCLASS", "player-choice", 1);
  IdentitySet(TESSALY_NAME, "Tessaly");
  EXPECT_STREQ(getenv("SDL_VIDEO_X11_WMCLASS"), "player-choice");
}

// The introduction's address is a file named from the data folder wherever it lies, percent-encoded.
TEST(DataAddress, IsTheReadmeOfTheDataFolderPercentEncoded) {
  PlayFolder folder;
  const std::filesystem::path data = folder.path / "a b#c%d";
  std::filesystem::create_directories(data / "res");
  FolderPath found;
  PlayFolderFiles play;
  setenv("TESSALY_DATA_DIR", data.c_str(), 1);
  ASSERT_TRUE(FoldersFindData(found));
  ASSERT_TRUE(FoldersEnter(found, play));
  EXPECT_EQ(std::string(FoldersDataAddress("README.md").text), "file://" + folder.Path() + "/a%20b%23c%25d/README.md");
  // A name that climbs out of the data folder, as the documentation's does, gives an address without "..".
  EXPECT_EQ(std::string(FoldersDataAddress("../doc/x y/README.md").text),
            "file://" + folder.Path() + "/doc/x%20y/README.md");
  EXPECT_EQ(std::filesystem::current_path(), data) << "the pictures are named relative to the data folder";
}

}  // namespace
