// The file "music": what ReadMusicSource gives, how it is opened, and which texts are addresses.
#include "audio/music_source.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/audio_fixtures.h"

namespace {

// One row follows a file through all three steps: its bytes, the first line as read, and that line
// without its end, on which the address rule is then judged.
struct SourceCase {
  const char* name;
  int fileExists;
  std::string content;
  std::string text;    // ReadMusicSource().text
  std::string opened;  // what Audio::Start opens
  int address;
};

// Must stay above SourceCases: objects in one source file are initialised in order, and the table
// copies from this string.
const std::string Long600(600, 'a');

// The limit of 511 characters includes the line feed: 510 letters keep theirs, while 511 letters
// fill the text and the line feed is lost. An address needs the exact lower-case prefix with both
// slashes, and nothing has to follow it.
const SourceCase SourceCases[] = {
    {"missing file", 0, "", "", "", 0},
    {"empty file", 1, "", "", "", 0},
    {"http address", 1, "http://radio.example/live\n", "http://radio.example/live\n", "http://radio.example/live", 1},
    {"https address", 1, "https://radio.example/live\n", "https://radio.example/live\n", "https://radio.example/live",
     1},
    {"http without line end", 1, "http://a/b", "http://a/b", "http://a/b", 1},
    {"bare http scheme", 1, "http://", "http://", "http://", 1},
    {"capital HTTP is a file", 1, "HTTP://radio.example/\n", "HTTP://radio.example/\n", "HTTP://radio.example/", 0},
    {"blank before http is a file", 1, " http://radio.example/\n", " http://radio.example/\n", " http://radio.example/",
     0},
    {"http:/ is a file", 1, "http:/", "http:/", "http:/", 0},
    {"https:/ is a file", 1, "https:/x", "https:/x", "https:/x", 0},
    {"CRLF line keeps both", 1, "song.ogg\r\nsecond line\n", "song.ogg\r\n", "song.ogg", 0},
    {"CR alone is kept", 1, "song.ogg\r", "song.ogg\r", "song.ogg\r", 0},
    {"only the first line", 1, "first\nsecond\n", "first\n", "first", 0},
    {"lone line feed", 1, "\nsong.ogg\n", "\n", "", 0},
    {"600 characters cut to 511", 1, Long600 + "\n", Long600.substr(0, 511), Long600.substr(0, 511), 0},
    {"511 characters and a line feed", 1, Long600.substr(0, 511) + "\n", Long600.substr(0, 511), Long600.substr(0, 511),
     0},
    {"510 characters and a line feed", 1, Long600.substr(0, 510) + "\n", Long600.substr(0, 510) + "\n",
     Long600.substr(0, 510), 0},
};

TEST(MusicSource, ReadOpenAndAddressRule) {
  for (const SourceCase& row : SourceCases) {
    // A new folder for each row, so that the missing-file row and the others never see a file
    // written by another.
    PlayFolder folder;
    if (row.fileExists) WriteFile("music", row.content);
    MusicSource source = ReadMusicSource();
    EXPECT_EQ(std::string(source.text), row.text) << row.name;
    MusicSource opened = MusicSourceWithoutLineEnd(source.text);
    EXPECT_EQ(std::string(opened.text), row.opened) << row.name;
    EXPECT_EQ(MusicSourceIsAddress(opened.text), row.address) << row.name;
  }
}

TEST(MusicSource, ReadsBytesWithoutTranslation) {
  PlayFolder folder;
  // These bytes are ones a careless reader trips over: 0x1a ends a file in Windows text mode, and
  // 0xff held in a signed char equals the usual EOF of -1. The length of 6 is given so that the
  // count is explicit.
  WriteFile("music", std::string("a\x1a\xff\r\r\n", 6));
  MusicSource source = ReadMusicSource();
  EXPECT_EQ(std::string(source.text), std::string("a\x1a\xff\r\r\n", 6));
  // Only the one carriage return before the line feed goes.
  EXPECT_EQ(std::string(MusicSourceWithoutLineEnd(source.text).text), std::string("a\x1a\xff\r", 4));
}

}  // namespace
