// The process's own set-up, made first thing in main: standard descriptors and signals a game can live with.
#pragma once

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed, so that no later connection (the
// display's) takes one of those numbers and receives what a library writes to standard error; ignores
// SIGPIPE, so a standard error that is a closed pipe loses the lines instead of killing the game; and
// turns SIGHUP (a closed terminal) into SIGTERM, which ends the game as a close request does.
void ProcessPrepare();
