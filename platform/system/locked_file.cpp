#include "platform/system/locked_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/system/file_io_internal.h"

namespace {

// The folder part of a path ("." for a bare name), into a fixed buffer.
void FolderOf(const char* path, char (&folder)[PATH_MAX]) {
  const char* slash = std::strrchr(path, '/');
  if (slash == nullptr) {
    std::snprintf(folder, sizeof folder, ".");
  } else if (slash == path) {
    std::snprintf(folder, sizeof folder, "/");
  } else {
    std::snprintf(folder, sizeof folder, "%.*s", static_cast<int>(slash - path), path);
  }
}

// The fallback where no atomic replace can be made: the file's own blocks rewritten. One short write from
// the start, then the file cut to the new length. A power cut in the write may tear it (a single write of
// a few bytes into one block rarely does); between the write and the cut the new text stands before the
// old one's tail, and as every score text ends with ")" its leading number is already the new one.
bool RewriteInPlace(const char* target, const struct stat& old, const char* text, std::size_t length) {
  const int fd = open(target, O_WRONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return false;
  struct stat opened;
  bool done = fstat(fd, &opened) == 0 && opened.st_ino == old.st_ino && opened.st_dev == old.st_dev;
  if (done) {
    const ssize_t written = pwrite(fd, text, length, 0);
    if (written >= 0 && static_cast<std::size_t>(written) != length) errno = EIO;
    done = written >= 0 && static_cast<std::size_t>(written) == length &&
           ftruncate(fd, static_cast<off_t>(length)) == 0 && fsync(fd) == 0;
  }
  const int failure = errno;
  const bool closed = close(fd) == 0;
  errno = failure;
  return done && closed;
}

// A failed write of the temporary file that the file's own blocks may still take.
bool OutOfSpace(int error) { return error == ENOSPC || error == EDQUOT; }

// mkostemp's six letters and digits after "<name>.".
bool IsTemporaryOf(const char* entry, const char* name, std::size_t nameLength) {
  if (std::strncmp(entry, name, nameLength) != 0 || entry[nameLength] != '.') return false;
  const char* suffix = entry + nameLength + 1;
  for (int i = 0; i < 6; ++i) {
    const char c = suffix[i];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  }
  return suffix[6] == '\0';
}

// A game killed between making its temporary file and the rename leaves it behind. Whoever holds the
// file's lock is the only one who may be writing a temporary beside it, so under the lock every one
// found is stale. The folder is read with a fixed buffer: nothing is allocated at the end of a game.
void ClearStaleTemporaries(const char* target) {
  char folder[PATH_MAX];
  FolderOf(target, folder);
  const char* slash = std::strrchr(target, '/');
  const char* name = slash != nullptr ? slash + 1 : target;
  const std::size_t nameLength = std::strlen(name);
  const int folderFd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd < 0) return;
  alignas(dirent64) char entries[4096];
  for (ssize_t got; (got = getdents64(folderFd, entries, sizeof entries)) > 0;) {
    for (ssize_t at = 0; at < got;) {
      const dirent64* entry = reinterpret_cast<const dirent64*>(entries + at);
      at += entry->d_reclen;
      if (!IsTemporaryOf(entry->d_name, name, nameLength)) continue;
      struct stat found;
      if (fstatat(folderFd, entry->d_name, &found, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(found.st_mode)) {
        unlinkat(folderFd, entry->d_name, 0);
      }
    }
  }
  close(folderFd);
}

}  // namespace

bool LockedFileOpen(const char* path, LockedFile& file) {
  file = LockedFile{};
  // A second game ending at the same moment holds the lock for the few milliseconds of its
  // rewrite; one that holds it for 3 s is another program, and the caller says so.
  constexpr int LockAttempts = 300;
  constexpr useconds_t LockPauseMicroseconds = 10000;
  for (int attempt = 0; attempt < LockAttempts; ++attempt) {
    // Read and write, never create; non-blocking so that a FIFO in its place cannot hang the game.
    const int fd = open(path, O_RDWR | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0 && errno == EISDIR) errno = 0;  // not a regular file: left alone, as below
    if (fd < 0) return false;
    struct stat opened;
    if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || (opened.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
      close(fd);
      errno = 0;  // left alone on purpose: nothing to say
      return false;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      close(fd);
      usleep(LockPauseMicroseconds);
      continue;
    }
    // The other game may have renamed its new file over the one just locked: lock that one instead.
    struct stat named;
    if (stat(path, &named) != 0 || named.st_ino != opened.st_ino || named.st_dev != opened.st_dev) {
      close(fd);
      continue;
    }
    file.descriptor = fd;
    return true;
  }
  errno = EWOULDBLOCK;
  return false;
}

bool LockedFileIsDanglingLink(const char* path, char* target, std::size_t capacity) {
  struct stat link, led;
  if (capacity == 0 || lstat(path, &link) != 0 || !S_ISLNK(link.st_mode)) return false;
  if (stat(path, &led) == 0 || (errno != ENOENT && errno != ENOTDIR)) return false;
  const ssize_t length = readlink(path, target, capacity - 1);
  target[length > 0 ? length : 0] = '\0';
  return true;
}

std::size_t LockedFileRead(const LockedFile& file, char* bytes, std::size_t capacity) {
  std::size_t got = 0;
  if (file.descriptor >= 0) FileReadUpTo(file.descriptor, bytes, capacity, got);  // an error ends the text
  return got;
}

void LockedFileClose(LockedFile& file) {
  if (file.descriptor >= 0) close(file.descriptor);  // releases the lock
  file.descriptor = -1;
}

bool LockedFileReplace(const char* path, const char* text, std::size_t length) {
  // A link named "result" keeps pointing where it did: the file it names is replaced.
  char target[PATH_MAX];
  if (realpath(path, target) == nullptr) return false;
  struct stat old;
  if (stat(target, &old) != 0 || !S_ISREG(old.st_mode)) return false;

  // A rename would part the other names of the file from the new score.
  if (old.st_nlink > 1) return RewriteInPlace(target, old, text, length);

  ClearStaleTemporaries(target);
  char temporary[PATH_MAX + 8];
  std::snprintf(temporary, sizeof temporary, "%s.XXXXXX", target);
  const int fd = mkostemp(temporary, O_CLOEXEC);
  // A folder the player may not write (shared, installed) with a file the player may: in place is all
  // that is left.
  if (fd < 0) return RewriteInPlace(target, old, text, length);
  // The new file keeps the old one's owner and group: a game run once as root must not leave the
  // player a file of root's. Where that cannot be (the player is not root), the file is rewritten.
  const bool owned = (old.st_uid == geteuid() && old.st_gid == getegid()) || fchown(fd, old.st_uid, old.st_gid) == 0;
  const bool written =
      owned && FileWriteAll(fd, text, length) && fchmod(fd, old.st_mode & 07777) == 0 && fsync(fd) == 0;
  const bool closed = close(fd) == 0;
  if (!written || !closed || rename(temporary, target) != 0) {
    const int failure = errno;
    unlink(temporary);
    // A full disk still lets the file's own block take the few bytes; another owner leaves only that way.
    if (!owned || OutOfSpace(failure)) return RewriteInPlace(target, old, text, length);
    errno = failure;
    return false;
  }
  // The rename itself must reach the disk, or a power cut could bring the old name back.
  char folder[PATH_MAX];
  FolderOf(target, folder);
  const int folderFd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd >= 0) {
    fsync(folderFd);
    close(folderFd);
  }
  return true;
}
