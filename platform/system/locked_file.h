// A small file the game rewrites in place of its old text (the best score): opened for reading and
// writing under a lock so that two games ending together take turns, never created, and replaced
// atomically where its folder allows, so that no failure and no kill at any moment leaves it empty or half
// written.
#pragma once

#include <cstddef>

struct LockedFile {
  int descriptor = -1;
};

// Opens and locks the file, without blocking on a FIFO and without creating it. False, with nothing left
// open and errno set, when it is missing or cannot be opened for writing (errno from open), held by
// another program for 3 s (EWOULDBLOCK), or left alone on purpose (errno 0): not a regular file, or
// read-only (no write permission for anybody, so also for root).
bool LockedFileOpen(const char* path, LockedFile& file);
// True when `path` is a symbolic link whose target does not exist (what LockedFileOpen finds missing, yet
// the player set up), with the link's own text in `target`, cut to `capacity` and terminated.
bool LockedFileIsDanglingLink(const char* path, char* target, std::size_t capacity);
// Up to `capacity` bytes from the start of the open file; the count read.
std::size_t LockedFileRead(const LockedFile& file, char* bytes, std::size_t capacity);
// Releases the lock and closes the file; safe when not open.
void LockedFileClose(LockedFile& file);

// Puts `text` in place of the file's content, called while the file is open under LockedFileOpen: written
// to a temporary file in the same folder with the old file's owner, group and mode, flushed, renamed over
// the file (a link keeps pointing where it did), and the folder flushed. Temporary files of this name left
// by a killed game are removed first. False, errno set and the old file untouched, when any step fails.
// Where no temporary file can be made or written beside it (a folder the player cannot write, a full disk
// or quota), the owner cannot be kept, or the file has other hard links, it is rewritten in place
// instead: one short write, then cut to length.
bool LockedFileReplace(const char* path, const char* text, std::size_t length);
