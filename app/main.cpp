// tessaly: the game. Takes no arguments; plays in the current folder, which holds
// res/, "music" and "result".
#include "app/main_loop.h"
#include "platform/process.h"

int main() {
  ProcessPrepare();
  return RunGame();
}
