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
                            " ./usr/share/doc/tessaly/README.md\n",
                            " ./usr/share/doc/tessaly/copyright\n",
                            " ./usr/share/applications/tessaly.desktop\n",
                            " ./usr/share/metainfo/tessaly.metainfo.xml\n",
                            " ./usr/share/icons/hicolor/256x256/apps/tessaly.png\n",
                            " ./usr/share/icons/hicolor/scalable/apps/tessaly.svg\n",
                            " ./usr/share/man/man6/tessaly.6.gz\n",
                            " ./usr/share/doc/tessaly/changelog.gz\n"};
  for (const char* file : expected) EXPECT_NE(files.find(file), std::string::npos) << file << "\n" << files;
  for (int index = 0; index < GameFileCount; ++index) {
    for (int set = 0; set < GameFileSetCount(GameFiles[index]); ++set) {
      const std::string file = std::string(" ./usr/share/tessaly/") +
                               GameFilePathIn(static_cast<GameFile>(index), static_cast<GameFileSet>(set)).text + "\n";
      EXPECT_NE(files.find(file), std::string::npos) << file << "\n" << files;
    }
  }
  EXPECT_EQ(files.find("./usr/bin/"), std::string::npos) << files;
  EXPECT_EQ(files.find("preview"), std::string::npos) << "the tools tests' previews are not for players";
  EXPECT_EQ(files.find("./usr/share/tessaly/README"), std::string::npos) << "documentation only in share/doc";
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

// One version everywhere the package says it, from the one place a packager bumps it.
TEST_F(DebianPackage, SaysOneVersionEverywhere) {
  const std::string extract = "dpkg-deb --fsys-tarfile '" + package + "' | tar -xOf - ";
  EXPECT_EQ(Capture("dpkg-deb -f '" + package + "' Version"), TESSALY_VERSION "\n");
  EXPECT_EQ(Capture(extract + "./usr/share/doc/tessaly/changelog.gz | gzip -dc | head -1"),
            "tessaly (" TESSALY_VERSION ") unstable; urgency=medium\n");
  const std::string metainfo = Capture(extract + "./usr/share/metainfo/tessaly.metainfo.xml");
  EXPECT_NE(metainfo.find("<release version=\"" TESSALY_VERSION "\" date=\"" TESSALY_RELEASE_DATE "\"/>"),
            std::string::npos)
      << metainfo;
  EXPECT_NE(metainfo.find("<project_license>MIT</project_license>"), std::string::npos) << metainfo;
  EXPECT_EQ(Capture(extract + "./usr/share/man/man6/tessaly.6.gz | gzip -dc | head -1"),
            ".TH TESSALY 6 " TESSALY_RELEASE_DATE " \"Tessaly " TESSALY_VERSION "\" \"Games\"\n");
}

// The pedantic notes lintian may give, each for a reason:
// - arch-dep-package-has-big-usr-share: the two full-screen pictures are BMP files the game loads as they
//   are (4.7 MB unpacked, a few hundred kB in the package); an arch-independent data package beside a
//   0.6 MB one would only make two packages of one game.
// - hardening-no-fortify-functions, in the sanitizer build only: it is unoptimised, which fortify needs;
//   the release build, the one shipped, has it (InstalledExecutable.PassesDebiansHardeningCheck).
constexpr const char* JustifiedNotes[] = {"arch-dep-package-has-big-usr-share",
#if defined(__SANITIZE_ADDRESS__)
                                          "hardening-no-fortify-functions"
#endif
};

// Debian's standard: no error, no warning, and of the pedantic notes only those above.
TEST_F(DebianPackage, LintianFindsNoErrorNorWarning) {
  const CommandResult lint = RunCommand("lintian --pedantic --display-info --tag-display-limit 0 '" + package + "'");
  ASSERT_NE(lint.status, 127) << "lintian is not installed (scripts/test installs it)";
  EXPECT_EQ(lint.status, 0) << lint.out << lint.err;
  std::istringstream lines(lint.out);
  for (std::string line; std::getline(lines, line);) {
    ASSERT_NE(line.rfind("E: ", 0), 0u) << line;
    ASSERT_NE(line.rfind("W: ", 0), 0u) << line;
    bool justified = false;
    for (const char* note : JustifiedNotes)
      justified = justified || line.find(std::string(": ") + note) != std::string::npos;
    EXPECT_TRUE(justified) << "a note nobody has answered: " << line;
  }
}

// The licence where the ecosystem looks for it: the machine-readable copyright file names MIT and holds
// the text of ../LICENSE, and the package's copyright says who holds it.
TEST_F(DebianPackage, CarriesTheMitLicenceInDebiansFormat) {
  const std::string copyright =
      Capture("dpkg-deb --fsys-tarfile '" + package + "' | tar -xOf - ./usr/share/doc/tessaly/copyright");
  EXPECT_EQ(copyright.rfind("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n", 0), 0u)
      << copyright;
  const std::string licence = ReadFile(TESSALY_SOURCE_DIR "/LICENSE");
  const std::size_t holder = licence.find("\nCopyright (c) ");
  ASSERT_NE(holder, std::string::npos) << licence;
  const std::string notice = licence.substr(holder + 15, licence.find('\n', holder + 1) - holder - 15);
  EXPECT_NE(notice.find("The Tessaly developers"), std::string::npos) << notice;
  EXPECT_NE(copyright.find("\nFiles: *\nCopyright: " + notice + "\nLicense: MIT\n"), std::string::npos) << copyright;
  // Each line of the licence's text, indented by one blank, a blank line as " .".
  const std::size_t from = licence.find("Permission is hereby granted");
  ASSERT_NE(from, std::string::npos);
  std::istringstream lines(licence.substr(from));
  for (std::string line; std::getline(lines, line);)
    EXPECT_NE(copyright.find("\n " + (line.empty() ? std::string(".") : line) + "\n"), std::string::npos) << line;
}

}  // namespace
