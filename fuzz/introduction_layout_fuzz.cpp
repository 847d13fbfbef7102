// The introductory box's layout of the "music" line on any bytes: read as start-up reads it, composed
// into the introduction and laid out as the box shows it. The box's text is well-formed UTF-8 with every
// tab expanded, keeps every line break, and shows the music line as that line alone is shown.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/introduction.h"
#include "audio/music_source.h"
#include "platform/screen/message_box.h"
#include "platform/system/folders.h"

namespace {

char folder[] = "/tmp/tessaly-fuzz-XXXXXX";

void RemoveFolder() {
  std::remove((std::string(folder) + "/" + MusicFileName).c_str());
  rmdir(folder);
}

// The length of the well-formed UTF-8 sequence at `at` (Unicode's table of well-formed byte sequences:
// no overlong form, no surrogate, nothing above U+10FFFF), 0 when there is none.
std::size_t WellFormedLength(const unsigned char* at, std::size_t left) {
  const unsigned char lead = at[0];
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the second byte's range
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (left < length || at[1] < low || at[1] > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if ((at[i] & 0xC0) != 0x80) return 0;
  return length;
}

std::size_t Count(const char* text, std::size_t length, char wanted) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < length; ++i) count += text[i] == wanted ? 1 : 0;
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // With no play folder entered, "music" is read from the current folder.
  if (mkdtemp(folder) == nullptr || chdir(folder) != 0) std::abort();
  std::atexit(RemoveFolder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::FILE* file = std::fopen(MusicFileName, "wb");
  if (file == nullptr || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) std::abort();
  const MusicSource source = ReadMusicSource();
  static IntroductionText introduction;
  ComposeIntroduction(introduction, source.text, "file:///usr/share/doc/tessaly/README.md");
  const std::string shown = MessageBoxLayoutText(introduction.text);

  const unsigned char* at = reinterpret_cast<const unsigned char*>(shown.data());
  for (std::size_t i = 0; i < shown.size();) {
    const std::size_t length = WellFormedLength(at + i, shown.size() - i);
    if (length == 0 || (length == 1 && (at[i] == '\t' || at[i] == '\0'))) __builtin_trap();
    i += length;
  }
  for (const char end : {'\n', '\r'})
    if (Count(shown.data(), shown.size(), end) != Count(introduction.text, introduction.length, end)) __builtin_trap();
  // The music line starts at a tab stop of the introduction, so it is laid out there as it is alone.
  if (shown.find(MessageBoxLayoutText(source.text)) == std::string::npos) __builtin_trap();
  return 0;
}
