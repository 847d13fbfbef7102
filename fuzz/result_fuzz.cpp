// The best-score file's reader on any bytes: opened, locked and read as the results screen reads it,
// its leading number taken as the comparison takes it.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "app/best_score_file.h"
#include "fuzz/memory_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const MemoryFile file;
  file.Hold(data, size);
  BestScoreFile result;
  if (!BestScoreFileOpen(file.Name(), result)) __builtin_trap();  // a plain writable file always opens
  if (result.previous.length >= sizeof result.previous.text || result.previous.text[result.previous.length] != '\0')
    __builtin_trap();
  static_cast<void>(ReadLeadingInteger(result.previous.text));
  BestScoreFileClose(result);
  return 0;
}
