// tessaly: the game. Reads its pictures and sounds from the data folder and keeps "music" and
// "result" in the player's play folder; see --help.
#include "app/command_line.h"
#include "app/main_loop.h"
#include "app/start_failure.h"
#include "platform/system/folders.h"
#include "platform/system/process.h"
#include "platform/system/verbose.h"

int main(int argc, char** argv) {
  ProcessPrepare();
  const CommandLine line = CommandLineRead(argc, argv);
  if (line.exitStatus >= 0) return line.exitStatus;
  VerboseStart(line.options.verbose != 0);
  // 4 kB each: kept off the stack
  static FolderPath data;
  static PlayFolderFiles play;
  if (!FoldersFindData(data) || !FoldersPreparePlay(data, play) || !FoldersEnter(data, play)) {
    return StartFailureShow(false);
  }
  const int status = RunGame(line.options);
  return status != 0 ? StartFailureShow(true) : 0;
}
