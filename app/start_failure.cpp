/*
 * Repeats the recorded fatal lines in a box when no terminal showed them.
 */
#include "app/start_failure.h"

#include "app/warning_icon.h"
#include "platform/screen/message_box.h"
#include "platform/system/fatal_lines.h"

int StartFailureShow(bool dataEntered) {
  const char* said = FatalLinesText();
  if (said[0] != '\0' && !FatalLinesSeenOnTerminal()) {
    MessageBoxShow(StartFailureTitle, said, dataEntered ? &WarningIcon : nullptr);
  }
  // Same with or without a box: main returns it unchanged.
  return 1;
}
