#include "app/command_line.h"

#include <getopt.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

constexpr int RowCount = static_cast<int>(std::size(GameOptionRows));

constexpr const char* Summary =
    "Play Tessaly: swap two neighbouring gems to make lines of three or more before the time bar runs out.\n";

constexpr const char* Notes =
    "Keys: Q quits; keypad + and - raise and lower the music.\n"
    "The best score and the music setting are kept in ${XDG_DATA_HOME:-~/.local/share}/tessaly;\n"
    "TESSALY_DATA_DIR names another folder of pictures and sounds; TESSALY_VERBOSE=1 is --verbose.\n";

void PrintUsage(std::FILE* to) {
  std::fputs("Usage: tessaly", to);
  for (const GameOptionRow& row : GameOptionRows) std::fprintf(to, " [--%s]", row.name);
  std::fputc('\n', to);
}

void PrintHelp() {
  PrintUsage(stdout);
  std::printf("\n%s\n", Summary);
  int width = 0;
  for (const GameOptionRow& row : GameOptionRows) width = std::max(width, static_cast<int>(std::strlen(row.name)));
  // Two spaces between the longest name and its text.
  for (const GameOptionRow& row : GameOptionRows) std::printf("  --%-*s%s\n", width + 2, row.name, row.help);
  std::printf("\n%s", Notes);
}

// --help and --version end here: what could not be written (a full disk, a closed pipe) is an error, as
// GNU programs make it.
int Printed() {
  if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return 0;
  std::fprintf(stderr, "tessaly: write error: %s\n", std::strerror(errno));
  return 1;
}

// getopt_long's view of the rows: each answers with its index plus one, as 0 and '?' mean otherwise.
constexpr std::array<option, RowCount + 1> LongOptions = [] {
  std::array<option, RowCount + 1> options{};
  for (int i = 0; i < RowCount; ++i) options[i] = {GameOptionRows[i].name, no_argument, nullptr, i + 1};
  return options;
}();

}  // namespace

CommandLine CommandLineRead(int argc, char** argv) {
  CommandLine line;
  optind = 0;  // a fresh scan at every call (tests read several command lines)
  for (int found; (found = getopt_long(argc, argv, "", LongOptions.data(), nullptr)) != -1;) {
    if (found < 1 || found > RowCount) {
      // getopt_long has said which option it did not know.
      PrintUsage(stderr);
      line.exitStatus = 2;
      return line;
    }
    const GameOptionRow& row = GameOptionRows[found - 1];
    if (row.kind == GameOptionKind::Flag) {
      line.options.*row.field = 1;
    } else {
      if (row.kind == GameOptionKind::Help) {
        PrintHelp();
      } else {
        std::printf("tessaly %s\n", TESSALY_VERSION);
      }
      line.exitStatus = Printed();
      return line;
    }
  }
  if (optind < argc) {
    std::fprintf(stderr, "tessaly: unexpected argument '%s'\n", argv[optind]);
    PrintUsage(stderr);
    line.exitStatus = 2;
  }
  return line;
}
