// The command line: --window, --verbose, --help and --version in their GNU forms; anything else is refused.
#pragma once

#include <cstdint>

struct CommandLine {
  std::int32_t window = 0;   // 1: a window of its own (1024 x 768 at start, resizable) instead of the whole screen
  std::int32_t verbose = 0;  // 1: say what the game runs with on standard error (platform/system/verbose.h)
  // -1 while the game is to start; else the exit status, after --help or --version printed on
  // standard output (0; 1 when that could not be written) or a usage line on standard error (2).
  int exitStatus = -1;
};

CommandLine CommandLineRead(int argc, char** argv);
