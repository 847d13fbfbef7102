// The game's two folders from any environment: XDG_DATA_HOME, HOME and TESSALY_DATA_DIR, each set or
// not, as the bytes give them. The data folder found is absolute and holds res/; the play folder's
// path is absolute, named "tessaly", leaves room for its files, and is XDG_DATA_HOME's own when that is
// absolute. Homes named inside the fuzzer's own folder are also made: then the play folder holds its
// files, or (when it cannot be made) nothing made is left behind. What the game says is closed off by
// the fuzzer's -close_fd_mask=3.
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/system/folders.h"

namespace {

namespace fs = std::filesystem;

char sandbox[] = "/tmp/tessaly-fuzz-XXXXXX";
FolderPath data;  // the sandbox's own data folder: res/ and a default music

void RemoveSandbox() {
  std::error_code ignored;
  fs::remove_all(sandbox, ignored);
}

// The next field of the input: up to its zero byte (or the end).
std::string Field(const std::uint8_t*& at, const std::uint8_t* end) {
  const std::uint8_t* stop = at;
  while (stop < end && *stop != 0) ++stop;
  std::string field(reinterpret_cast<const char*>(at), static_cast<std::size_t>(stop - at));
  at = stop < end ? stop + 1 : end;
  return field;
}

// True when `path` names a place inside the sandbox by its text alone: below it, with no ".." on the
// way (the sandbox holds no links).
bool InsideSandbox(const std::string& path) {
  const std::string prefix = std::string(sandbox) + "/homes/";
  if (path.compare(0, prefix.size(), prefix) != 0) return false;
  for (std::size_t at = prefix.size() - 1; at != std::string::npos; at = path.find('/', at + 1))
    if (path.compare(at, 4, "/../") == 0 || path.compare(at, std::string::npos, "/..") == 0) return false;
  return true;
}

bool IsFile(const std::string& path) {
  struct stat status;
  return lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (mkdtemp(sandbox) == nullptr) std::abort();
  std::atexit(RemoveSandbox);
  const std::string folder = std::string(sandbox) + "/data";
  fs::create_directories(folder + "/res");
  std::FILE* music = std::fopen((folder + "/" + MusicFileName).c_str(), "wb");
  if (music == nullptr || std::fputs("res/loop.ogg\n", music) < 0 || std::fclose(music) != 0) std::abort();
  std::snprintf(data.text, sizeof data.text, "%s", folder.c_str());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  if (size == 0) return 0;
  // The first byte: bits 0-2 set XDG_DATA_HOME, HOME, TESSALY_DATA_DIR; bits 3-4 put XDG_DATA_HOME and
  // HOME below the sandbox's homes/ folder.
  const unsigned flags = bytes[0];
  const std::uint8_t* at = bytes + 1;
  const std::uint8_t* end = bytes + size;
  const char* names[3] = {"XDG_DATA_HOME", "HOME", "TESSALY_DATA_DIR"};
  std::string values[3];
  for (int i = 0; i < 3; ++i) {
    values[i] = Field(at, end);
    if (i < 2 && (flags & (8u << i)) != 0) values[i] = std::string(sandbox) + "/homes/" + values[i];
    if ((flags & (1u << i)) != 0) {
      setenv(names[i], values[i].c_str(), 1);
    } else {
      unsetenv(names[i]);
    }
  }

  FolderPath found;
  if (FoldersFindData(found)) {
    const std::size_t length = strnlen(found.text, sizeof found.text);
    if (length == sizeof found.text || found.text[0] != '/') __builtin_trap();
    struct stat status;
    if (stat((std::string(found.text) + "/res").c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) __builtin_trap();
  }

  FolderPath play;
  if (!FoldersPlayPath(play)) return 0;
  const std::string path(play.text, strnlen(play.text, sizeof play.text));
  if (path.size() == sizeof play.text || path[0] != '/') __builtin_trap();
  if (path.size() < 8 || path.compare(path.size() - 8, 8, "/tessaly") != 0) __builtin_trap();
  if (path.size() + std::strlen("/result.XXXXXX") >= sizeof play.text) __builtin_trap();
  const char* xdg = getenv("XDG_DATA_HOME");
  if (xdg != nullptr && xdg[0] == '/' && path != std::string(xdg) + "/tessaly") __builtin_trap();

  if (!InsideSandbox(path)) return 0;
  PlayFolderFiles files;
  const bool prepared = FoldersPreparePlay(data, files);
  const std::string homes = std::string(sandbox) + "/homes";
  std::error_code ignored;
  if (prepared) {
    if (files.music != 1 || files.result != 1) __builtin_trap();  // a disk of its own refuses nothing
    if (!IsFile(path + "/" + MusicFileName) || !IsFile(path + "/" + ResultFileName)) __builtin_trap();
  } else if (fs::exists(homes, ignored) && !fs::is_empty(homes, ignored)) {
    __builtin_trap();  // what was made on the way was not taken back
  }
  fs::remove_all(homes, ignored);
  return 0;
}
