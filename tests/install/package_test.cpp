// The Debian package as `cpack -G DEB` makes it from this build: its files, its dependencies (those
// dpkg-shlibdeps finds in the executable and those no link shows), and lintian's verdict.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "game/game_files.h"
#include "tests/support/game_process.h"
#include "tests/support/play_folder.h"

namespace {

class DebianPackage : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder = new PlayFolder;
    made = RunCommand("cpack -G DEB --config '" TESSALY_BUILD_DIR "/CPackConfig.cmake' -B '" + folder->Path() +
                      "' >/dev/null");
    package = folder->Path() + "/tessaly_" TESSALY_VERSION "_amd64.deb";
  }
  static void TearDownTestSuite() {
    delete folder;
    folder = nullptr;
  }
  void SetUp() override { ASSERT_EQ(made.status, 0) << made.err; }

  static PlayFolder* folder;
  static CommandResult made;
  static std::string package;
};

PlayFolder* DebianPackage::folder = nullptr;
CommandResult DebianPackage::made;
std::string DebianPackage::package;

TEST_F(DebianPackage, HoldsTheGameWhereDebianKeepsGames) {
  const std::string files = Capture("dpkg-deb -c '" + package + "'");
  const char* expected[] = {" ./usr/games/tessaly\n",
                            " ./usr/share/tessaly/README.md\n",
                            " ./usr/share/applications/tessaly.desktop\n",
                            " ./usr/share/metainfo/tessaly.metainfo.xml\n",
                            " ./usr/share/icons/hicolor/256x256/apps/tessaly.png\n",
                            " ./usr/share/icons/hicolor/scalable/apps/tessaly.svg\n",
                            " ./usr/share/man/man6/tessaly.6.gz\n",
                            " ./usr/share/doc/tessaly/changelog.gz\n"};
  for (const char* file : expected) EXPECT_NE(files.find(file), std::string::npos) << file << "\n" << files;
  for (const GameFileRow& row : GameFiles) {
    const std::string file = std::string(" ./usr/share/tessaly/") + row.path + "\n";
    EXPECT_NE(files.find(file), std::string::npos) << file << "\n" << files;
  }
  EXPECT_EQ(files.find("./usr/bin/"), std::string::npos) << files;
  EXPECT_EQ(files.find("preview"), std::string::npos) << "the tools tests' previews are not for players";
}

TEST_F(DebianPackage, DependsOnTheLibrariesAndOnWhatNoLinkShows) {
  const std::string depends = Capture("dpkg-deb -f '" + package + "' Depends");
  const char* expected[] = {
      "libsdl2-2.0-0",   "libsdl2-ttf-2.0-0", "libsdl2-mixer-2.0-0",       "libgstreamer1.0-0",
      "libfontconfig1",  "fonts-liberation2", "gstreamer1.0-plugins-base", "gstreamer1.0-plugins-good",
      "glib-networking", "ca-certificates"};
  for (const char* name : expected) EXPECT_NE(depends.find(name), std::string::npos) << name << ": " << depends;
  EXPECT_EQ(Capture("dpkg-deb -f '" + package + "' Section"), "games\n");
}

// The only errors lintian may find come from the licence the project has not chosen yet.
TEST_F(DebianPackage, LintianFindsNoErrorButTheMissingLicence) {
  const CommandResult lint = RunCommand("lintian --no-tag-display-limit '" + package + "'");
  ASSERT_NE(lint.status, 127) << "lintian is not installed (scripts/test installs it)";
  std::istringstream lines(lint.out);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("E: ", 0) == 0) {
      EXPECT_NE(line.find("no-copyright-file"), std::string::npos) << line;
    }
  }
}

}  // namespace
