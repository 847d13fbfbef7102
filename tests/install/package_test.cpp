// The Debian package as `cpack -G DEB` makes it from this build: its files, its dependencies (those
// dpkg-shlibdeps finds in the executable and those no link shows), its debug symbols package, lintian's
// verdict on both, and the same bytes whatever the builder's umask, time zone or locale.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include "game/game_files.h"
#include "tests/support/game_process.h"
#include "tests/support/play_folder.h"
#include "tests/support/row_name.h"

namespace {

// How a packager's shell may differ: each row makes the package in a folder of its own.
struct Builder {
  const char* name;
  const char* umask;
  const char* timeZone;
  const char* locale;
};

constexpr Builder Builders[] = {
    {"Umask022", "022", "UTC", "C"},
    {"Umask002", "002", "Pacific/Kiritimati", "C.UTF-8"},
};
constexpr int BuilderCount = sizeof Builders / sizeof Builders[0];

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

class DebianPackage : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder = new PlayFolder;
    for (int row = 0; row < BuilderCount; ++row) {
      const Builder& builder = Builders[row];
      const std::string into = folder->Path() + "/" + builder.name;
      made[row] = RunCommand(
          std::string("umask ") + builder.umask + " && TZ=" + builder.timeZone + " LC_ALL=" + builder.locale +
          " cpack -G DEB --config '" TESSALY_BUILD_DIR "/CPackConfig.cmake' -B " + Quoted(into) + " >/dev/null");
      packages[row] = into + "/tessaly_" TESSALY_PACKAGE_VERSION "_amd64.deb";
      debugPackages[row] = into + "/tessaly-dbgsym_" TESSALY_PACKAGE_VERSION "_amd64.ddeb";
    }
    package = packages[0];
    debugPackage = debugPackages[0];
  }
  static void TearDownTestSuite() {
    delete folder;
    folder = nullptr;
  }
  void SetUp() override {
    for (const CommandResult& result : made) ASSERT_EQ(result.status, 0) << result.err;
  }

  static PlayFolder* folder;
  static CommandResult made[BuilderCount];
  static std::string packages[BuilderCount], debugPackages[BuilderCount];
  static std::string package, debugPackage;
};

PlayFolder* DebianPackage::folder = nullptr;
CommandResult DebianPackage::made[BuilderCount];
std::string DebianPackage::packages[BuilderCount];
std::string DebianPackage::debugPackages[BuilderCount];
std::string DebianPackage::package;
std::string DebianPackage::debugPackage;

// CRC-32 as the GNU debug link stores it (the polynomial of zlib and gzip).
std::uint32_t Crc32(const std::string& bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char byte : bytes) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return crc ^ 0xFFFFFFFFu;
}

TEST_F(DebianPackage, IsTheSameBytesWhateverTheUmaskTimeZoneAndLocale) {
  for (int row = 1; row < BuilderCount; ++row) {
    for (const std::string* built : {packages, debugPackages}) {
      const std::string sums = Capture("sha256sum " + Quoted(built[0]) + " " + Quoted(built[row]) + " | cut -c1-64");
      ASSERT_EQ(sums.size(), 130u) << sums;
      EXPECT_EQ(sums.substr(0, 64), sums.substr(65, 64))
          << Builders[row].name << " differs from " << Builders[0].name << ": " << built[row] << "\n"
          << Capture("for p in " + Quoted(built[0]) + " " + Quoted(built[row]) +
                     "; do (ar tv $p; dpkg-deb -I $p; dpkg-deb -c $p) > $p.txt; done; diff " + Quoted(built[0]) +
                     ".txt " + Quoted(built[row]) + ".txt");
    }
  }
  // The modes Debian's tools give, whatever the umask: folders and executables 0755, other files and
  // the archive's members 0644.
  const std::string listing = Capture("dpkg-deb -c " + Quoted(packages[1]) + "; dpkg-deb -c " +
                                      Quoted(debugPackages[1]) + "; ar tv " + Quoted(packages[1]));
  std::istringstream lines(listing);
  for (std::string line; std::getline(lines, line);) {
    if (line.find(" ./usr/games/tessaly") != std::string::npos) {
      EXPECT_EQ(line.rfind("-rwxr-xr-x ", 0), 0u) << line;
      continue;
    }
    const bool standard = line.rfind("drwxr-xr-x ", 0) == 0 || line.rfind("-rw-r--r-- ", 0) == 0 ||
                          line.rfind("rw-r--r-- ", 0) == 0 || line.rfind("lrwxrwxrwx ", 0) == 0;
    EXPECT_TRUE(standard) << line;
  }
}

// The symbols beside the package, as Debian's automatic debug packages hold them: the game in the main
// package stripped, naming its debug file by build-id and checksum.
TEST_F(DebianPackage, KeepsTheSymbolsInADebugPackageThatMatchesTheGame) {
  const std::string game = folder->Path() + "/game", extract = "dpkg-deb --fsys-tarfile ";
  ASSERT_EQ(RunCommand(extract + Quoted(package) + " | tar -xOf - ./usr/games/tessaly > " + Quoted(game)).status, 0);
  EXPECT_NE(Capture("file -b " + Quoted(game)).find(", stripped"), std::string::npos) << Capture("file " + game);
  EXPECT_EQ(Capture("readelf -S -W " + Quoted(game) + " | grep -E ' [.](symtab|debug_info|comment) '"), "");

  const std::string notes = Capture("LC_ALL=C readelf -n " + Quoted(game));
  const std::size_t at = notes.find("Build ID: ");
  ASSERT_NE(at, std::string::npos) << notes;
  const std::string id = notes.substr(at + 10, notes.find('\n', at) - at - 10);
  ASSERT_EQ(id.size(), 40u) << id;
  EXPECT_EQ(Capture("dpkg-deb -f " + Quoted(debugPackage) + " Build-Ids"), id + "\n");
  EXPECT_EQ(Capture("dpkg-deb -f " + Quoted(debugPackage) + " Depends"), "tessaly (= " TESSALY_PACKAGE_VERSION ")\n");

  const std::string debugFile = "./usr/lib/debug/.build-id/" + id.substr(0, 2) + "/" + id.substr(2) + ".debug";
  const std::string symbols = Capture(extract + Quoted(debugPackage) + " | tar -xOf - " + debugFile);
  ASSERT_FALSE(symbols.empty()) << debugFile << " is not in the debug package:\n"
                                << Capture("dpkg-deb -c " + debugPackage);
  // The debug link: the file's name, padded to 4 bytes, then its CRC-32 in the executable's (little) endian.
  const std::string link = Capture("objcopy --dump-section .gnu_debuglink=/dev/stdout " + Quoted(game) + " /dev/null");
  const std::string name = id.substr(2) + ".debug";
  ASSERT_GE(link.size(), name.size() + 5) << link;
  EXPECT_EQ(link.substr(0, name.size() + 1), name + std::string(1, '\0'));
  std::uint32_t stored = 0;
  for (int i = 3; i >= 0; --i) stored = (stored << 8) | static_cast<unsigned char>(link[link.size() - 4 + i]);
  EXPECT_EQ(stored, Crc32(symbols)) << "the debug link's checksum is not the debug file's";
  const std::string kept = folder->Path() + "/symbols.debug";
  ASSERT_EQ(RunCommand(extract + Quoted(debugPackage) + " | tar -xOf - " + debugFile + " > " + Quoted(kept)).status, 0);
  EXPECT_NE(Capture("readelf -S -W " + Quoted(kept)).find(".debug_info"), std::string::npos) << "no symbols kept";
}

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
                            " ./usr/share/doc/tessaly/changelog.Debian.gz\n"};
  for (const char* file : expected) EXPECT_NE(files.find(file), std::string::npos) << file << "\n" << files;
  for (int index = 0; index < GameFileCount; ++index) {
    for (int set = 0; set < GameFileSetCount(GameFiles[index]); ++set) {
      const std::string file = std::string(" ./usr/share/tessaly/") +
                               GameFilePathIn(static_cast<GameFile>(index), static_cast<GameFileSet>(set)).text + "\n";
      EXPECT_NE(files.find(file), std::string::npos) << file << "\n" << files;
    }
  }
  EXPECT_EQ(files.find("./usr/bin/"), std::string::npos) << files;
  EXPECT_EQ(files.find("./usr/local/"), std::string::npos) << files;
  EXPECT_EQ(files.find("preview"), std::string::npos) << "the tools tests' previews are not for players";
  EXPECT_EQ(files.find("./usr/share/tessaly/README"), std::string::npos) << "documentation only in share/doc";
}

TEST_F(DebianPackage, DependsOnTheLibrariesAndOnWhatNoLinkShows) {
  const std::string depends = Capture("dpkg-deb -f '" + package + "' Depends");
  const char* expected[] = {
      "libsdl2-2.0-0",  "libsdl2-ttf-2.0-0", "libsdl2-mixer-2.0-0",       "libgstreamer1.0-0",
      "libfontconfig1", "fonts-liberation2", "gstreamer1.0-plugins-base", "gstreamer1.0-plugins-good"};
  for (const char* name : expected) EXPECT_NE(depends.find(name), std::string::npos) << name << ": " << depends;
  // Only an https stream needs TLS and the certificates: recommended, not required.
  EXPECT_EQ(Capture("dpkg-deb -f '" + package + "' Recommends"), "glib-networking, ca-certificates\n");
  for (const char* name : {"glib-networking", "ca-certificates"})
    EXPECT_EQ(depends.find(name), std::string::npos) << name << ": " << depends;
  EXPECT_EQ(Capture("dpkg-deb -f '" + package + "' Section"), "games\n");
}

// One version everywhere the package says it, from the one place a packager bumps it: the package's
// with its Debian revision, the metainfo's and the manual page's without; the metainfo's release notes
// are the changelog's items.
TEST_F(DebianPackage, SaysOneVersionEverywhere) {
  const std::string extract = "dpkg-deb --fsys-tarfile '" + package + "' | tar -xOf - ";
  EXPECT_EQ(Capture("dpkg-deb -f '" + package + "' Version"), TESSALY_PACKAGE_VERSION "\n");
  const std::string changelog = Capture(extract + "./usr/share/doc/tessaly/changelog.Debian.gz | gzip -dc");
  EXPECT_EQ(changelog.substr(0, changelog.find('\n') + 1),
            "tessaly (" TESSALY_PACKAGE_VERSION ") unstable; urgency=medium\n");
  const std::string metainfo = Capture(extract + "./usr/share/metainfo/tessaly.metainfo.xml");
  EXPECT_NE(metainfo.find("<release version=\"" TESSALY_VERSION "\" date=\"" TESSALY_RELEASE_DATE "\">"),
            std::string::npos)
      << metainfo;
  EXPECT_NE(metainfo.find("<project_license>MIT</project_license>"), std::string::npos) << metainfo;
  const auto count = [](const std::string& text, const std::string& what) {
    std::size_t found = 0;
    for (std::size_t at = 0; (at = text.find(what, at)) != std::string::npos; ++at) ++found;
    return found;
  };
  EXPECT_GT(count(changelog, "\n  * "), 0u);
  EXPECT_EQ(count(metainfo, "<li>"), count(changelog, "\n  * ")) << "each changelog item is a note:\n" << metainfo;
  EXPECT_EQ(count(metainfo, "<release "), count(changelog, "\n -- ")) << metainfo;
  // The newest entry's first item, its lines joined, is the first note.
  const std::size_t first = changelog.find("\n  * ") + 5;
  std::istringstream itemLines(changelog.substr(first, changelog.find("\n  * ", first) - first));
  std::string item, line;
  for (std::getline(itemLines, item); std::getline(itemLines, line);) item.append(1, ' ').append(line, 4);
  EXPECT_NE(metainfo.find("<li>" + item + "</li>"), std::string::npos) << item << "\n" << metainfo;
  EXPECT_EQ(Capture(extract + "./usr/share/man/man6/tessaly.6.gz | gzip -dc | head -1"),
            ".TH TESSALY 6 " TESSALY_RELEASE_DATE " \"Tessaly " TESSALY_VERSION "\" \"Games\"\n");
}

// The metainfo as a software centre reads it: played with a pointer, by its developers.
TEST_F(DebianPackage, DescribesHowTheGameIsPlayedAndWhoMakesIt) {
  const std::string metainfo =
      Capture("dpkg-deb --fsys-tarfile '" + package + "' | tar -xOf - ./usr/share/metainfo/tessaly.metainfo.xml");
  EXPECT_NE(metainfo.find("<supports>\n    <control>pointing</control>\n  </supports>"), std::string::npos) << metainfo;
  EXPECT_EQ(metainfo.find("keyboard"), std::string::npos) << metainfo;
  EXPECT_NE(metainfo.find("<developer id=\"example.tessaly\">\n    <name>The Tessaly developers</name>"),
            std::string::npos)
      << metainfo;
}

// The manual page names the folders where the package puts the game's files.
TEST_F(DebianPackage, ManualPageNamesThePackagesFolders) {
  const std::string page =
      Capture("dpkg-deb --fsys-tarfile '" + package + "' | tar -xOf - ./usr/share/man/man6/tessaly.6.gz | gzip -dc");
  EXPECT_NE(page.find("\n.I /usr/share/tessaly\n"), std::string::npos) << page;
  EXPECT_NE(page.find("\n.I /usr/share/doc/tessaly\n"), std::string::npos) << page;
  EXPECT_EQ(page.find('@'), std::string::npos) << page;
  EXPECT_EQ(page.find("prefix"), std::string::npos) << page;
}

// The pedantic notes lintian may give, each for a reason:
// - arch-dep-package-has-big-usr-share: the pictures and sounds the game loads as they are; an
//   arch-independent data package beside the executable would only make two packages of one game. The
//   figures are the package's own, printed beside the note.
// - hardening-no-fortify-functions, in the sanitizer build only: it is unoptimised, which fortify needs;
//   the release build, the one shipped, has it (InstalledExecutable.PassesDebiansHardeningCheck).
constexpr const char* JustifiedNotes[] = {"arch-dep-package-has-big-usr-share",
#if defined(__SANITIZE_ADDRESS__)
                                          "hardening-no-fortify-functions"
#endif
};

// What the package holds under usr/share and in all, unpacked, from its own listing.
std::string ShareFigures(const std::string& package) {
  return Capture("dpkg-deb -c '" + package +
                 "' | awk '{ all += $3 } $6 ~ /^[.][/]usr[/]share[/]/ { share += $3 } END "
                 "{ printf \"usr/share %d kB of %d kB unpacked\", share / 1024, all / 1024 }'") +
         ", the package " + std::to_string(std::filesystem::file_size(package) / 1024) + " kB";
}

class LintianVerdict : public DebianPackage, public ::testing::WithParamInterface<Builder> {};

// Debian's standard: no error, no warning, and of the pedantic notes only those above, for the package and
// its -dbgsym package together, as a Debian upload is linted (so that lintian sees that the debug
// package's documentation link points at the game's own).
TEST_P(LintianVerdict, FindsNoErrorNorWarning) {
  int row = 0;
  while (Builders[row].name != GetParam().name) ++row;
  const std::string linted = packages[row];
  const CommandResult lint = RunCommand("lintian --pedantic --display-info --tag-display-limit 0 " + Quoted(linted) +
                                        " " + Quoted(debugPackages[row]));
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
    if (line.find("arch-dep-package-has-big-usr-share") != std::string::npos)
      std::printf("%s (%s)\n", line.c_str(), ShareFigures(linted).c_str());
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, LintianVerdict, ::testing::ValuesIn(Builders), RowName<Builder>);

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
