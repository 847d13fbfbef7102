#include "app/command_line.h"

#include <getopt.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

constexpr const char* Usage = "Usage: tessaly [--window] [--verbose] [--help] [--version]\n";

constexpr const char* Help =
    "Play Tessaly: swap two neighbouring gems to make lines of three or more before the time bar runs out.\n"
    "\n"
    "  --window   play in a window (1024x768 at start, any size) instead of full screen\n"
    "  --verbose  say on standard error what the game runs with (drivers, window, sound, music)\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "Keys: Q quits; keypad + and - raise and lower the music.\n"
    "The best score and the music setting are kept in ${XDG_DATA_HOME:-~/.local/share}/tessaly;\n"
    "TESSALY_DATA_DIR names another folder of pictures and sounds; TESSALY_VERBOSE=1 is --verbose.\n";

// --help and --version end here: what could not be written (a full disk, a closed pipe) is an error, as
// GNU programs make it.
int Printed() {
  if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return 0;
  std::fprintf(stderr, "tessaly: write error: %s\n", std::strerror(errno));
  return 1;
}

}  // namespace

CommandLine CommandLineRead(int argc, char** argv) {
  static const option Options[] = {{"window", no_argument, nullptr, 'w'},
                                   {"verbose", no_argument, nullptr, 'V'},
                                   {"help", no_argument, nullptr, 'h'},
                                   {"version", no_argument, nullptr, 'v'},
                                   {nullptr, 0, nullptr, 0}};
  CommandLine line;
  optind = 0;  // a fresh scan at every call (tests read several command lines)
  for (int option; (option = getopt_long(argc, argv, "", Options, nullptr)) != -1;) {
    if (option == 'w') {
      line.window = 1;
    } else if (option == 'V') {
      line.verbose = 1;
    } else if (option == 'h') {
      std::printf("%s\n%s", Usage, Help);
      line.exitStatus = Printed();
      return line;
    } else if (option == 'v') {
      std::printf("tessaly %s\n", TESSALY_VERSION);
      line.exitStatus = Printed();
      return line;
    } else {
      // getopt_long has said which option it did not know.
      std::fputs(Usage, stderr);
      line.exitStatus = 2;
      return line;
    }
  }
  if (optind < argc) {
    std::fprintf(stderr, "tessaly: unexpected argument '%s'\n%s", argv[optind], Usage);
    line.exitStatus = 2;
  }
  return line;
}
