// The command line: --help and --version print and exit 0 (--verbose says nothing of its own there),
// anything else is refused with a usage line and status 2, before any window or file is touched.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/game_process.h"
#include "tests/support/play_folder.h"
#include "tests/support/row_name.h"

namespace {

struct CommandLineCase {
  const char* name;
  const char* arguments;
  int status;
  const char* out;  // found on standard output ("" when it must stay empty)
  const char* err;  // found on standard error (likewise)
};

const CommandLineCase commandLineCases[] = {
    {"Help", "--help", 0, "Usage: tessaly [--window] [--verbose] [--help] [--version]\n", ""},
    {"HelpNamesTheWindowOption", "--help", 0, "--window", ""},
    {"HelpNamesTheVerboseOption", "--help", 0, "  --verbose  say on standard error", ""},
    {"HelpNamesTheVerboseVariable", "--help", 0, "TESSALY_VERBOSE=1 is --verbose", ""},
    {"VersionWinsOverVerbose", "--verbose --version", 0, "tessaly " TESSALY_VERSION "\n", ""},
    {"Version", "--version", 0, "tessaly " TESSALY_VERSION "\n", ""},
    {"AnAbbreviationAsGnuProgramsTakeIt", "--vers", 0, "tessaly " TESSALY_VERSION "\n", ""},
    {"VersionWinsOverTheWindow", "--window --version", 0, "tessaly " TESSALY_VERSION "\n", ""},
    {"AnUnknownOption", "--bogus", 2, "", "unrecognized option '--bogus'\nUsage: tessaly"},
    {"AShortOption", "-x", 2, "", "invalid option -- 'x'\nUsage: tessaly"},
    {"AnOptionWithAValueItDoesNotTake", "--window=1", 2, "", "doesn't allow an argument\nUsage: tessaly"},
    {"AnArgument", "scores.txt", 2, "", "unexpected argument 'scores.txt'\nUsage: tessaly"},
    {"HelpIntoAFullDisk", "--help >/dev/full", 1, "", "tessaly: write error: No space left on device\n"},
    {"VersionIntoAFullDisk", "--version >/dev/full", 1, "", "tessaly: write error: No space left on device\n"},
};

class CommandLineOutput : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineOutput, PrintsAndExits) {
  const CommandLineCase& row = GetParam();
  PlayFolder folder;  // a home of its own: nothing may be made in it
  const CommandResult run = RunCommand("env -i " + SanitizerEnvironment() + "HOME='" + folder.Path() +
                                       "' DISPLAY=:99999 " + TESSALY_EXECUTABLE + " " + row.arguments);
  EXPECT_EQ(run.status, row.status) << row.name << "\n" << run.err;
  if (row.out[0] == '\0') {
    EXPECT_EQ(run.out, "") << row.name;
  }
  if (row.err[0] == '\0') {
    EXPECT_EQ(run.err, "") << row.name;
  }
  EXPECT_NE(run.out.find(row.out), std::string::npos) << row.name << ": " << run.out;
  EXPECT_NE(run.err.find(row.err), std::string::npos) << row.name << ": " << run.err;
  EXPECT_FALSE(std::filesystem::exists(folder.path / ".local")) << row.name << ": the play folder was made";
}

INSTANTIATE_TEST_SUITE_P(Rows, CommandLineOutput, ::testing::ValuesIn(commandLineCases),
                         RowName<CommandLineOutput::ParamType>);

}  // namespace
