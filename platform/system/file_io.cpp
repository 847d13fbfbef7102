/*
 * Loops over read and write until the whole count is moved, resuming after partial transfers and
 * signals.
 */
#include <unistd.h>

#include <cerrno>

#include "platform/system/file_io_internal.h"

bool FileReadUpTo(int descriptor, char* bytes, std::size_t capacity, std::size_t& got) {
  got = 0;
  while (got < capacity) {
    const ssize_t n = read(descriptor, bytes + got, capacity - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    // End of file is a success: got below capacity tells the caller the file was shorter.
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return true;
}

bool FileWriteAll(int descriptor, const char* bytes, std::size_t length) {
  while (length > 0) {
    const ssize_t written = write(descriptor, bytes, length);
    if (written < 0 && errno == EINTR) continue;
    // A zero count sets no errno, so one is supplied for the caller's message.
    if (written == 0) errno = EIO;
    if (written <= 0) return false;
    bytes += written;
    length -= static_cast<std::size_t>(written);
  }
  return true;
}
