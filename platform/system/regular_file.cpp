#include "platform/system/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

int RegularFileOpen(const char* path) {
  if (path == nullptr) {
    errno = ENOENT;
    return -1;
  }
  // Non-blocking: the open of a FIFO with no writer returns at once instead of waiting for ever.
  const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat opened;
  if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
    close(fd);
    errno = EINVAL;
    return -1;
  }
  // A regular file ignores the flag, but the readers after us need not know it was ever set.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

std::FILE* RegularFileOpenStream(const char* path) {
  const int fd = RegularFileOpen(path);
  if (fd < 0) return nullptr;
  std::FILE* stream = fdopen(fd, "rb");
  if (stream == nullptr) close(fd);
  return stream;
}

bool RegularFileReadable(const char* path) {
  const int fd = RegularFileOpen(path);
  if (fd < 0) return false;
  close(fd);
  return true;
}
