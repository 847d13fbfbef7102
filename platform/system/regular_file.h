// Opening the files the game reads (music, pictures, sounds): without blocking, and only when the name
// leads to a regular file. A FIFO, device or folder is refused as a missing file is, so no open and no
// read can wait for a writer that never comes.
#pragma once

#include <cstdio>

// A descriptor open for reading, or -1 (errno set; EINVAL for a name that is not a regular file).
int RegularFileOpen(const char* path);
// The same as a stream for reading ("rb"), or null.
std::FILE* RegularFileOpenStream(const char* path);
// True when path names a regular file that can be opened for reading.
bool RegularFileReadable(const char* path);
