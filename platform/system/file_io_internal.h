// platform/ only: whole reads and writes on a descriptor, through short counts and interrupted calls.
#pragma once

#include <cstddef>

// Reads until `capacity` bytes, the end of the file or an error; `got` counts what was read. False on
// an error.
bool FileReadUpTo(int descriptor, char* bytes, std::size_t capacity, std::size_t& got);
// Writes all `length` bytes; false (errno set) when that cannot be done.
bool FileWriteAll(int descriptor, const char* bytes, std::size_t length);
