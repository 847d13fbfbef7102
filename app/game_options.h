// What the game runs with, as its command line says: one field per option, set by its row of
// GameOptionRows, which --help prints; made once by CommandLineRead and read by start-up. A new option
// is a field and a row here, its use, and its lines in the manual page and the README (a test holds
// --help, desktop/tessaly.6.in and README.md to the same list).
#pragma once

#include <cstdint>

struct GameOptions {
  std::int32_t window = 0;   // flag: a window of its own (1024 x 768 at start, resizable) instead of the whole screen
  std::int32_t verbose = 0;  // flag: say what the game runs with on standard error (platform/system/verbose.h)
};

enum class GameOptionKind {
  Flag,     // sets its field to 1
  Help,     // prints the usage line, the rows and the notes below them, and exits
  Version,  // prints the version and exits
};

struct GameOptionRow {
  const char* name;  // as typed after "--"
  GameOptionKind kind;
  std::int32_t GameOptions::*field;  // what a Flag sets; null for the others
  const char* help;                  // its line in --help
};

// In the order --help and the usage line name them.
inline constexpr GameOptionRow GameOptionRows[] = {
    {"window", GameOptionKind::Flag, &GameOptions::window,
     "play in a window (1024x768 at start, any size) instead of full screen"},
    {"verbose", GameOptionKind::Flag, &GameOptions::verbose,
     "say on standard error what the game runs with (drivers, window, sound, music)"},
    {"help", GameOptionKind::Help, nullptr, "show this help and exit"},
    {"version", GameOptionKind::Version, nullptr, "show the version and exit"},
};
