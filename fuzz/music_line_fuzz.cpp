// The "music" file's first line on any bytes: read as start-up reads it, its line end taken off, told
// address or file, and composed into the introductory message.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/introduction.h"
#include "audio/music_source.h"
#include "game/game_files.h"
#include "platform/system/folders.h"

namespace {

char folder[] = "/tmp/tessaly-fuzz-XXXXXX";

void RemoveFolder() {
  std::remove((std::string(folder) + "/" + MusicFileName).c_str());
  rmdir(folder);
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
  if (std::memchr(source.text, '\0', sizeof source.text) == nullptr) __builtin_trap();
  const MusicSource opened = MusicSourceWithoutLineEnd(source.text);
  static_cast<void>(MusicSourceIsAddress(opened.text));
  static IntroductionText introduction;
  ComposeIntroduction(introduction, source.text, "file:///usr/share/tessaly/README.md");
  if (introduction.length >= sizeof introduction.text || introduction.text[introduction.length] != '\0')
    __builtin_trap();
  return 0;
}
