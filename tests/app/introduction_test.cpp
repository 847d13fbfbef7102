/*
 * Checks the introductory text piece by piece and the address it ends with. The first test
 * rebuilds the expected text from two fixed pieces with a music source between them and an address
 * at the end, then compares it byte for byte. The second turns the address back into a path and
 * compares the file there with the source tree's README.
 */
#include <glib.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/introduction.h"

namespace {

const std::string Before =
    "Hi out there,\nthis is a little clone of the famous Orbquarry/Glimmerbox. The whole thing has been done in\n"
    "18 hours. So don't blame me for bugs. This software comes without any warranty.\n\n"
    "Keys:\n'Q' \t- Quit\n'+' \t- raise Volume\n'-' \t- lower Volume\n\n"
    "Display-Mode: \t1024x768x32\n"
    "Music:        \t";
const std::string After =
    "\nThe Music Source can be modified by setting the url in the file \"music\". Default Setting is the "
    "\"Nectarine\"\n"
    "scene-internet-radio.\n\n"
    "Have fun! Oskar Feldt aka Q7W\n"
    "Visit: ";

TEST(Introduction, IsComposedAroundTheMusicSourceAndTheAddress) {
  // Catches an edit made alike here and in the composer, which the comparison below would pass.
  EXPECT_EQ(Before.size() + After.size(), 457u) << "the fixed pieces";
  struct {
    const char* name;
    const char* source;
  } const cases[] = {
      {"no music file: the music line ends after its tab", ""},
      {"a source with its line feed: an empty line follows", "res/loop.ogg\n"},
      {"a source with CR LF", "http://127.0.0.1:8000/stream\r\n"},
  };
  for (const auto& c : cases) {
    IntroductionText introduction;
    ComposeIntroduction(introduction, c.source, "https://example.org/x");
    // The source goes in unchanged, line ending included; an empty one gives 457 + 21 = 478
    // characters.
    const std::string expected = Before + c.source + After + "https://example.org/x";
    EXPECT_EQ(std::string(introduction.text, introduction.length), expected) << c.name;
    // The length leaves out the terminator, so it is checked separately.
    EXPECT_EQ(introduction.text[introduction.length], '\0') << c.name;
  }
}

// From the build's data folder, as from an install's: the README in the documentation folder beside it.
TEST(Introduction, MakerAddressIsTheReadmeOnDisk) {
  // No data folder entered: the address is taken from the current folder, here the build's data folder.
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(TESSALY_BUILD_DATA_DIR);
  const std::string address = MakerAddress();
  // Restored before the first ASSERT, which returns on failure and would leave later tests in the
  // wrong folder.
  std::filesystem::current_path(before);
  ASSERT_EQ(address.rfind("file:///", 0), 0u) << address;
  EXPECT_EQ(address.find(".."), std::string::npos) << address;
  // Undoes any percent escapes; the result is allocated by GLib, hence the copy and g_free.
  gchar* path = g_filename_from_uri(address.c_str(), nullptr, nullptr);
  ASSERT_NE(path, nullptr) << address;
  const std::string file = path;
  g_free(path);
  EXPECT_EQ(file, TESSALY_BUILD_DOC_DIR "/README.md");
  std::ifstream readme(file), source(TESSALY_SOURCE_DIR "/README.md");
  std::stringstream shown, written;
  shown << readme.rdbuf();
  written << source.rdbuf();
  // Two unreadable files would otherwise compare equal as empty text.
  EXPECT_FALSE(written.str().empty());
  EXPECT_EQ(shown.str(), written.str()) << "the README the introduction names is this one";
}

}  // namespace
