// The command line on any words: the input split at its zero bytes into at most 15 arguments after the
// program's name. What it prints is closed off by the fuzzer's -close_fd_mask=3.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "app/command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static char words[4096 + 1];
  if (size > sizeof words - 1) return 0;
  std::memcpy(words, data, size);
  words[size] = '\0';
  char name[] = "tessaly";
  char* argv[17] = {name};
  int argc = 1;
  for (char* word = words; argc < 16 && word <= words + size; word += std::strlen(word) + 1) argv[argc++] = word;
  argv[argc] = nullptr;
  const CommandLine line = CommandLineRead(argc, argv);
  if (line.exitStatus < -1 || line.exitStatus > 2) __builtin_trap();
  for (const GameOptionRow& row : GameOptionRows) {
    if (row.kind == GameOptionKind::Flag && line.options.*row.field != 0 && line.options.*row.field != 1) {
      __builtin_trap();
    }
  }
  return 0;
}
