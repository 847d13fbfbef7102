// The installed game: `cmake --install` into a temporary prefix, then the installed tessaly started
// from / with its desktop entry's command by a user whose home is new and whose session sets no XDG_*
// variable. The box appears, the
// board is drawn from the installed pictures, Q ends the game, and the play folder holds "music" and
// "result"; the same after the install folder has been moved elsewhere.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include "game/board.h"
#include "game/game_files.h"
#include "game/screen_layout.h"
#include "platform/screen/surface.h"
#include "tests/support/game_process.h"
#include "tests/support/play_folder.h"
#include "tests/support/screenshot.h"
#include "tests/support/x_server.h"
#include "tools/icon_pictures.h"

namespace {

using namespace std::chrono_literals;

// Points of the background picture that neither the board nor a number covers.
constexpr int BackgroundPoints[][2] = {{5, 5}, {128, 230}, {20, 720}, {1020, 384}, {258, 384}};

// A picture of the install, as the game loads it; its pixels in 0xRRGGBB.
struct InstalledPicture {
  explicit InstalledPicture(const std::filesystem::path& file) {
    if (Bitmap* bitmap = BitmapLoad(file.c_str())) {
      surface = BitmapConvert(*bitmap);
      BitmapFree(bitmap);
    }
  }
  ~InstalledPicture() { delete surface; }
  InstalledPicture(const InstalledPicture&) = delete;
  InstalledPicture& operator=(const InstalledPicture&) = delete;
  Surface* surface = nullptr;
};

class InstalledGame : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(server.display.empty()) << "Xvfb did not start (scripts/setup installs it)";
    const CommandResult install =
        RunCommand("cmake --install '" TESSALY_BUILD_DIR "' --prefix '" + prefix.string() + "' >/dev/null");
    ASSERT_EQ(install.status, 0) << install.err;
  }

  // The colours a gem picture shows around its centre (the 74 x 74 picture is drawn at 75 x 75).
  static void AddCentreColours(const Surface& gem, std::set<std::uint32_t>& colours) {
    for (int y = 33; y <= 40; ++y)
      for (int x = 33; x <= 40; ++x) colours.insert(gem.Pixel(x, y));
  }

  // The background matches the installed picture where nothing covers it, and every cell shows the
  // centre of one of the installed gems.
  static bool ShowsInstalledBoard(const Screenshot& shot, const Surface& background,
                                  const std::set<std::uint32_t>& gemCentres) {
    if (shot.width != 1024 || shot.height != 768) return false;
    for (const auto& point : BackgroundPoints)
      if (shot.At(point[0], point[1]) != background.Pixel(point[0], point[1])) return false;
    for (int row = 0; row < BoardSize; ++row)
      for (int column = 0; column < BoardSize; ++column) {
        const std::uint32_t centre = shot.At(BoardOriginX + CellSize * column + CellSize / 2, BoardOriginY + CellSize * row + CellSize / 2);
        if (gemCentres.count(centre) == 0) return false;
      }
    return true;
  }

  // One whole game of the install at `at`, by a new user with the home `home`.
  void PlayOnce(const std::filesystem::path& at, const std::filesystem::path& home) {
    std::filesystem::create_directory(home);
    const std::filesystem::path data = at / "share/tessaly";
    const InstalledPicture background(data / GameFilePath(GameFile::Background)),
        results(data / GameFilePath(GameFile::Results));
    ASSERT_NE(background.surface, nullptr);
    ASSERT_NE(results.surface, nullptr);
    std::set<std::uint32_t> gemCentres;
    for (int kind = 0; kind < 8; ++kind) {
      const InstalledPicture gem(data / GameFilePath(GemFile(kind)));
      ASSERT_NE(gem.surface, nullptr) << kind;
      AddCentreColours(*gem.surface, gemCentres);
    }

    // Started as the menu starts it: the desktop entry's Exec line, found on the PATH.
    const std::string entry = ReadFile((at / "share/applications/tessaly.desktop").string());
    const std::size_t exec = entry.find("\nExec=");
    ASSERT_NE(exec, std::string::npos) << entry;
    const std::string command = entry.substr(exec + 6, entry.find('\n', exec + 1) - exec - 6);
    GameProcess game;
    game.Start("/bin/sh", {"-c", "exec " + command}, "/", [&] {
      UseFreshSession(home.string(), server.display);
      setenv("PATH", ((at / "bin").string() + ":/usr/bin:/bin").c_str(), 1);
    });
    ASSERT_TRUE(CloseIntroduction(server.display)) << "the introductory box never showed";
    bool board = false;
    for (auto deadline = std::chrono::steady_clock::now() + 30s; !board && std::chrono::steady_clock::now() < deadline;)
      board = ShowsInstalledBoard(TakeScreenshot(server.display), *background.surface, gemCentres);
    ASSERT_TRUE(board) << "the board never showed the installed pictures";
    ASSERT_TRUE(PressQUntil(server.display, [&](const Screenshot& now) {
      return now.At(5, 5) == results.surface->Pixel(5, 5);
    })) << "Q never brought the installed results screen";
    EXPECT_EQ(game.WaitForExit(30s), 0);

    const std::filesystem::path play = home / ".local/share/tessaly";
    EXPECT_EQ(ReadFile((play / "music").string()), ReadFile((data / "music").string()));
    EXPECT_FALSE(ReadFile((play / "music").string()).empty());
    EXPECT_TRUE(std::filesystem::is_regular_file(play / "result"));
    EXPECT_FALSE(std::filesystem::exists(play / "res")) << "the play folder holds no copy of the pictures";
  }

  XServer server;
  PlayFolder folder;
  std::filesystem::path prefix = folder.path / "prefix";
};

TEST_F(InstalledGame, PlaysFromAFreshHomeAndAfterTheInstallMoved) {
  PlayOnce(prefix, folder.path / "home");
  if (HasFatalFailure()) return;
  const std::filesystem::path moved = folder.path / "elsewhere";
  std::filesystem::rename(prefix, moved);
  PlayOnce(moved, folder.path / "second-home");
}

// Everything a desktop expects of an install, where it expects it.
TEST_F(InstalledGame, PutsEveryFileWhereTheDesktopLooks) {
  const char* files[] = {"bin/tessaly",
                         "share/doc/tessaly/README.md",
                         "share/doc/tessaly/copyright",
                         "share/doc/tessaly/changelog.gz",
                         "share/applications/tessaly.desktop",
                         "share/metainfo/tessaly.metainfo.xml",
                         "share/man/man6/tessaly.6.gz",
                         "share/icons/hicolor/16x16/apps/tessaly.png",
                         "share/icons/hicolor/48x48/apps/tessaly.png",
                         "share/icons/hicolor/512x512/apps/tessaly.png",
                         "share/icons/hicolor/scalable/apps/tessaly.svg"};
  for (const char* file : files) EXPECT_TRUE(std::filesystem::is_regular_file(prefix / file)) << file;
  // The manual page names the folders of this install, wherever it was made.
  const std::string page = Capture("gzip -dc '" + (prefix / "share/man/man6/tessaly.6.gz").string() + "'");
  EXPECT_NE(page.find("\n.I " + (prefix / "share/tessaly").string() + "\n"), std::string::npos) << page;
  EXPECT_NE(page.find("\n.I " + (prefix / "share/doc/tessaly").string() + "\n"), std::string::npos) << page;
  // The data folder holds the table's files of both sets and nothing else a build folder may hold from an
  // older build.
  std::set<std::string> installed, table;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(prefix / "share/tessaly"))
    if (!entry.is_directory()) installed.insert(entry.path().lexically_relative(prefix / "share/tessaly").string());
  for (int index = 0; index < GameFileCount; ++index) {
    for (int set = 0; set < GameFileSetCount(GameFiles[index]); ++set) {
      const GameFilePathText path = GameFilePathIn(static_cast<GameFile>(index), static_cast<GameFileSet>(set));
      EXPECT_TRUE(std::filesystem::is_regular_file(prefix / "share/tessaly" / path.text)) << path.text;
      table.insert(path.text);
    }
  }
  EXPECT_EQ(installed, table);
  EXPECT_FALSE(std::filesystem::exists(prefix / "share/tessaly/README.md")) << "documentation only in share/doc";
  // Every icon size at its size: a PNG's width and height are the big-endian words at bytes 16 and 20.
  for (const int size : IconSizes) {
    const std::string side = std::to_string(size);
    const std::string png =
        ReadFile((prefix / ("share/icons/hicolor/" + side + "x" + side + "/apps/tessaly.png")).string());
    ASSERT_GE(png.size(), 24u) << size;
    const auto word = [&](std::size_t at) {
      return static_cast<int>(static_cast<unsigned char>(png[at]) << 24 |
                              static_cast<unsigned char>(png[at + 1]) << 16 |
                              static_cast<unsigned char>(png[at + 2]) << 8 | static_cast<unsigned char>(png[at + 3]));
    };
    EXPECT_EQ(png.substr(1, 3), "PNG") << size;
    EXPECT_EQ(word(16), size);
    EXPECT_EQ(word(20), size);
  }
  const std::string entry = ReadFile((prefix / "share/applications/tessaly.desktop").string());
  EXPECT_NE(entry.find("\nStartupWMClass=" TESSALY_NAME "\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("\nCategories=Game;LogicGame;\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("\nIcon=" TESSALY_NAME "\n"), std::string::npos) << entry;
}

// The window class the game sets is the one the desktop entry names, so the desktop matches them;
// the window carries the game's icon.
TEST_F(InstalledGame, WindowHasTheDesktopEntrysClassAndTheIcon) {
  std::filesystem::create_directory(folder.path / "home");
  GameProcess game;
  game.Start((prefix / "bin/tessaly").string(), {}, "/",
             [&] { UseFreshSession((folder.path / "home").string(), server.display); });
  ASSERT_TRUE(CloseIntroduction(server.display));
  std::string window;
  for (int attempt = 0; attempt < 50 && window.empty(); ++attempt) {
    std::this_thread::sleep_for(100ms);
    window = GameWindow(server.display);
  }
  ASSERT_FALSE(window.empty());
  const std::string xclass = Capture("DISPLAY=" + server.display + " xprop -id " + window + " WM_CLASS");
  EXPECT_NE(xclass.find("\"" TESSALY_NAME "\", \"" TESSALY_NAME "\""), std::string::npos) << xclass;
  const std::string icon = Capture("DISPLAY=" + server.display + " xprop -id " + window + " _NET_WM_ICON | head -1");
  EXPECT_NE(icon.find("Icon (64 x 64)"), std::string::npos) << icon;
}

}  // namespace

namespace {

// The installed game carries the hardening Debian asks for, as Debian's own hardening-check sees it.
// Its control-flow check is left out: it looks for the IBT and SHSTK marking, which a link on Debian 12
// never gives (the C library's start files carry none; /usr/bin/ls has none either), so the flag is
// shown instead by the landing instruction that opens every function it compiled, main's included.
TEST(InstalledExecutable, PassesDebiansHardeningCheck) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer build is unoptimised, which fortify needs; the release build is the one shipped";
#endif
  PlayFolder folder;
  const std::string prefix = folder.Path() + "/prefix";
  const CommandResult install =
      RunCommand("cmake --install '" TESSALY_BUILD_DIR "' --prefix '" + prefix + "' >/dev/null");
  ASSERT_EQ(install.status, 0) << install.err;
  const std::string game = prefix + "/bin/tessaly";
  const CommandResult check = RunCommand("hardening-check --nocfprotection '" + game + "'");
  ASSERT_NE(check.status, 127) << "hardening-check is not installed (scripts/setup installs devscripts)";
  EXPECT_EQ(check.status, 0) << check.out << check.err;
  for (const char* line : {"Position Independent Executable: yes", "Stack protected: yes",
                           "Fortify Source functions: yes", "Read-only relocations: yes", "Immediate binding: yes"})
    EXPECT_NE(check.out.find(line), std::string::npos) << line << "\n" << check.out;
  const std::string main = Capture("objdump -d --disassemble=main '" + game + "' | grep -A1 '<main>:'");
  EXPECT_NE(main.find("endbr64"), std::string::npos) << main;
}

// No absolute path of the build is compiled in: the README's address is found at run time, so two
// builds in different folders make the same executable, and an install points at its own files.
TEST(Executable, HoldsNoPathOfTheBuild) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "a sanitizer build names its source files in its reports";
#endif
  const std::string strings = Capture("strings -n 6 '" TESSALY_EXECUTABLE "'");
  ASSERT_FALSE(strings.empty());
  EXPECT_EQ(strings.find(TESSALY_SOURCE_DIR), std::string::npos);
  EXPECT_EQ(strings.find(TESSALY_BUILD_DIR), std::string::npos);
}

}  // namespace
