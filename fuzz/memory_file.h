// A fuzzer's input as a file the game's readers open by name: an anonymous memory file, rewritten for
// every input and named through /proc/self/fd, so nothing touches the disk.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

class MemoryFile {
 public:
  MemoryFile() : descriptor(memfd_create("fuzz-input", MFD_CLOEXEC)) {
    if (descriptor < 0) std::abort();
    std::snprintf(name, sizeof name, "/proc/self/fd/%d", descriptor);
  }
  // The file now holds exactly these bytes.
  void Hold(const std::uint8_t* data, std::size_t size) const {
    if (ftruncate(descriptor, 0) != 0) std::abort();
    for (std::size_t at = 0; at < size;) {
      const ssize_t written = pwrite(descriptor, data + at, size - at, static_cast<off_t>(at));
      if (written <= 0) std::abort();
      at += static_cast<std::size_t>(written);
    }
  }
  const char* Name() const { return name; }

 private:
  int descriptor;
  char name[64];
};
