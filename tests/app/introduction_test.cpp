#include <gtest/gtest.h>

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
  EXPECT_EQ(Before.size() + After.size(), 457u) << "the fixed pieces";
  struct {
    const char* name;
    const char* source;
  } const cases[] = {
      {"no music file: the music line ends after its tab", ""},
      {"a source with its line feed: an empty line follows", "res/loop.wav\n"},
      {"a source with CR LF", "http://127.0.0.1:8000/stream\r\n"},
  };
  for (const auto& c : cases) {
    IntroductionText introduction;
    ComposeIntroduction(introduction, c.source, "https://example.org/x");
    const std::string expected = Before + c.source + After + "https://example.org/x";
    EXPECT_EQ(std::string(introduction.text, introduction.length), expected) << c.name;
    EXPECT_EQ(introduction.text[introduction.length], '\0') << c.name;
  }
}

TEST(Introduction, MakerAddressIsTheReadmeOnDisk) {
  const std::string address = MakerAddress();
  ASSERT_EQ(address.rfind("file:///", 0), 0u) << address;
  EXPECT_EQ(address.substr(address.size() - 10), "/README.md");
}

}  // namespace
