// The command line: the options of app/game_options.h in their GNU forms; anything else is refused.
#pragma once

#include "app/game_options.h"

struct CommandLine {
  GameOptions options;
  // -1 while the game is to start; else the exit status, after --help or --version printed on
  // standard output (0; 1 when that could not be written) or a usage line on standard error (2).
  int exitStatus = -1;
};

CommandLine CommandLineRead(int argc, char** argv);
