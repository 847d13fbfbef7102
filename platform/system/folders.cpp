#include "platform/system/folders.h"

#include <fcntl.h>
#include <glib.h>
#include <limits.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "platform/system/fatal_lines.h"
#include "platform/system/file_io_internal.h"
#include "platform/system/regular_file.h"
#include "platform/system/verbose.h"

namespace {

constexpr const char* DataFolderFromExecutable = "/" TESSALY_DATA_FROM_EXECUTABLE;
constexpr const char* PlayFolderName = TESSALY_NAME;

struct Folders {
  FolderPath data{};
  PlayFolderFiles play{};
};

Folders folders;

// False when the text did not fit.
bool Compose(FolderPath& path, const char* first, const char* second = "", const char* third = "") {
  std::size_t length = 0;
  for (const char* piece : {first, second, third}) {
    const std::size_t size = std::strlen(piece);
    if (length + size >= sizeof path.text) {
      path.text[length] = '\0';  // what fitted, terminated: a message may still show it
      return false;
    }
    std::memcpy(path.text + length, piece, size);
    length += size;
  }
  path.text[length] = '\0';
  return true;
}

bool IsFolder(const char* path) {
  struct stat status;
  return stat(path, &status) == 0 && S_ISDIR(status.st_mode);
}

// The XDG data home: $XDG_DATA_HOME when absolute (the XDG rule ignores a relative one), else
// $HOME/.local/share, else the account's home from the password database (a session started with an
// empty environment still plays).
// False with `tooLong` set when the path is there but does not fit.
bool DataHome(FolderPath& home, bool& tooLong) {
  tooLong = false;
  const char* xdg = getenv("XDG_DATA_HOME");
  if (xdg != nullptr && xdg[0] == '/') return Compose(home, xdg) || (tooLong = true, false);
  const char* user = getenv("HOME");
  if (user == nullptr || user[0] != '/') {
    const passwd* account = getpwuid(getuid());
    user = account != nullptr ? account->pw_dir : nullptr;
  }
  if (user == nullptr || user[0] != '/') return false;
  return Compose(home, user, "/.local/share") || (tooLong = true, false);
}

// The folders made on the way to a play folder, so that a failure can take them back.
struct MadeFolders {
  FolderPath paths[32];
  int count = 0;

  void Undo() {
    while (count > 0) rmdir(paths[--count].text);
  }
};

// mkdir -p, with mode 0700 as XDG asks for the folders it makes.
bool MakeFolders(const char* path, MadeFolders& made) {
  FolderPath partial;
  if (!Compose(partial, path)) return false;
  for (char* cut = partial.text + 1;; ++cut) {
    const char kept = *cut;
    if (kept != '/' && kept != '\0') continue;
    *cut = '\0';
    if (mkdir(partial.text, 0700) == 0) {
      if (made.count == static_cast<int>(sizeof made.paths / sizeof made.paths[0])) {
        rmdir(partial.text);   // deeper than the folders kept to be taken back: this one goes at once
        errno = ENAMETOOLONG;  // and the failure is this, not an earlier call's errno
        return false;
      }
      Compose(made.paths[made.count++], partial.text);
    } else if (errno != EEXIST) {
      return false;
    } else if (struct stat status; stat(partial.text, &status) != 0) {
      return false;  // as it is: a link loop, a folder that may not be searched
    } else if (!S_ISDIR(status.st_mode)) {
      errno = ENOTDIR;  // a file stands where a folder must be
      return false;
    }
    *cut = kept;
    if (kept == '\0') return true;
  }
}

// Copies a small file (the default music names the loop in one line) through a temporary file and
// a rename, so that the copy is whole or absent. `targetFailed` tells a refusal of the copy's side (the
// play folder's disk) from one of the source's.
bool CopyWhole(const char* from, const char* to, bool& targetFailed) {
  targetFailed = false;
  char bytes[4096];
  std::size_t length = 0;
  const int source = RegularFileOpen(from);
  if (source < 0) return false;
  const bool read = FileReadUpTo(source, bytes, sizeof bytes, length);
  close(source);
  if (!read) return false;

  FolderPath temporary;
  if (!Compose(temporary, to, ".XXXXXX")) return false;
  targetFailed = true;
  const int target = mkostemp(temporary.text, O_CLOEXEC);
  if (target < 0) return false;
  const bool written = FileWriteAll(target, bytes, length) && fchmod(target, 0644) == 0 && fsync(target) == 0;
  if (close(target) != 0 || !written || rename(temporary.text, to) != 0) {
    const int failure = errno;
    unlink(temporary.text);
    errno = failure;
    return false;
  }
  return true;
}

// The disk will not hold what the play folder needs: the game can still play, without keeping it.
bool DiskRefuses(int error) {
  return error == ENOSPC || error == EDQUOT || error == EROFS || error == EACCES || error == EPERM;
}

bool Exists(const char* path) {
  struct stat status;
  return lstat(path, &status) == 0;
}

}  // namespace

bool FoldersFindData(FolderPath& data) {
  FolderPath tried;
  const char* named = getenv("TESSALY_DATA_DIR");
  if (named != nullptr && named[0] != '\0') {
    if (!Compose(tried, named)) {
      FatalLinesSay("TESSALY_DATA_DIR is too long");
      return false;
    }
  } else {
    FolderPath executable;
    const ssize_t length = readlink("/proc/self/exe", executable.text, sizeof executable.text - 1);
    if (length <= 0) {
      FatalLinesSay("cannot find the game's data folder: /proc/self/exe cannot be read (%s)",
                   std::strerror(errno));
      return false;
    }
    executable.text[length] = '\0';
    char* slash = std::strrchr(executable.text, '/');
    if (slash != nullptr) *slash = '\0';
    if (!Compose(tried, executable.text, DataFolderFromExecutable)) {
      FatalLinesSay("cannot find the game's data folder: the executable's path is too long");
      return false;
    }
  }
  FolderPath res;
  const bool found =
      Compose(res, tried.text, "/res") && IsFolder(res.text) && realpath(tried.text, data.text) != nullptr;
  if (!found) {
    FatalLinesSay(
        "no game data in %s (it should hold res/): the install is incomplete, or "
        "TESSALY_DATA_DIR names the wrong folder",
        tried.text);
  }
  return found;
}

bool FoldersPlayPath(FolderPath& play) {
  FolderPath home;
  bool tooLong = false;
  if (!DataHome(home, tooLong) && !tooLong) {
    FatalLinesSay("no folder for the best score and the music: set HOME or XDG_DATA_HOME");
    return false;
  }
  // Each file kept there, and the temporary file it is replaced through, must fit in a path too.
  FolderPath longest, temporary;
  if (tooLong || !Compose(play, home.text, "/", PlayFolderName) || !Compose(longest, play.text, "/", ResultFileName) ||
      !Compose(temporary, longest.text, ".XXXXXX")) {
    FatalLinesSay("the play folder's path is too long: %.200s...", home.text);
    return false;
  }
  return true;
}

bool FoldersPreparePlay(const FolderPath& data, PlayFolderFiles& play) {
  play = PlayFolderFiles{};
  if (!FoldersPlayPath(play.folder)) return false;
  MadeFolders made;
  FolderPath music, result, defaultMusic;
  // Both fit: FoldersPlayPath measured the longer name.
  Compose(music, play.folder.text, "/", MusicFileName);
  Compose(result, play.folder.text, "/", ResultFileName);
  bool ready = MakeFolders(play.folder.text, made);
  bool refused = !ready && DiskRefuses(errno);
  const char* failed = play.folder.text;
  bool madeMusic = false, madeResult = false;
  play.music = ready && Exists(music.text) ? 1 : 0;
  play.result = ready && Exists(result.text) ? 1 : 0;
  // A data folder without a default music gives none: the game then plays silent, as with no "music".
  if (ready && play.music == 0 && Compose(defaultMusic, data.text, "/", MusicFileName) && Exists(defaultMusic.text)) {
    failed = music.text;
    bool targetFailed = false;
    ready = CopyWhole(defaultMusic.text, music.text, targetFailed);
    refused = !ready && targetFailed && DiskRefuses(errno);
    madeMusic = ready;
  }
  if (ready && play.result == 0) {
    failed = result.text;
    const int descriptor = open(result.text, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    ready = descriptor >= 0 && close(descriptor) == 0;
    refused = !ready && DiskRefuses(errno);
    madeResult = ready;
  }
  if (ready) {
    play.music = madeMusic || play.music != 0 ? 1 : 0;
    play.result = 1;
    return true;
  }
  const int failure = errno;
  if (madeMusic) unlink(music.text);
  if (madeResult) unlink(result.text);
  made.Undo();
  if (!refused) {
    FatalLinesSay("cannot prepare the play folder: %s: %s", failed, std::strerror(failure));
    return false;
  }
  // What was there before stays in use; the rest comes from the data folder or is not kept.
  if (play.result == 0) {
    std::fprintf(stderr,
                 "tessaly: cannot prepare the play folder: %s: %s; the game plays, but its best score is not kept\n",
                 failed, std::strerror(failure));
  }
  return true;
}

bool FoldersEnter(const FolderPath& data, const PlayFolderFiles& play) {
  if (chdir(data.text) != 0) {
    FatalLinesSay("cannot enter the data folder %s: %s", data.text, std::strerror(errno));
    return false;
  }
  folders.data = data;
  folders.play = play;
  VerboseSay("data folder %s, play folder %s%s", data.text, play.folder.text,
             play.result != 0 ? "" : " (the best score is not kept)");
  return true;
}

namespace {

FolderPath FileOf(const FolderPath& folder, const char* name) {
  FolderPath path{};
  if (folder.text[0] == '\0' ? !Compose(path, name) : !Compose(path, folder.text, "/", name)) path.text[0] = '\0';
  return path;
}

}  // namespace

FolderPath FoldersPlayFile(const char* name) {
  const bool entered = folders.data.text[0] != '\0';
  if (entered && folders.play.music == 0 && std::strcmp(name, MusicFileName) == 0) return FileOf(folders.data, name);
  if (entered && folders.play.result == 0 && std::strcmp(name, ResultFileName) == 0) return FolderPath{};
  return FileOf(folders.play.folder, name);
}
FolderPath FoldersDataFile(const char* name) { return FileOf(folders.data, name); }

FolderPath FoldersDataAddress(const char* name) {
  FolderPath address{};
  FolderPath file;
  char here[FolderPathSize];
  const char* folder = folders.data.text;
  if (folder[0] == '\0') folder = getcwd(here, sizeof here);
  if (folder == nullptr || !Compose(file, folder, "/", name)) return address;
  // A name may climb out of the folder (../doc/...): the address names the file itself, with no "..".
  gchar* path = g_canonicalize_filename(file.text, nullptr);
  // GLib percent-encodes every byte a file:// address may not hold as it is.
  gchar* uri = g_filename_to_uri(path, nullptr, nullptr);
  if (uri != nullptr && !Compose(address, uri)) address.text[0] = '\0';
  g_free(uri);
  g_free(path);
  return address;
}
