// The music source: the first line of the file "music", and how it is opened.
#pragma once

#include <cstdint>

// At most 511 characters and their terminator; the line end, when the line has one, is kept.
struct MusicSource {
  char text[512];
};

// The first line of "music" in the play folder, read with mode "rb": up to and including the
// first line feed, cut after 511 characters. Empty when the file is missing, empty or not a regular
// file (a FIFO never holds up the start).
MusicSource ReadMusicSource();

// The source as it is opened: a final line feed, and a carriage return before it, removed, so a
// file saved by any editor works. The text itself keeps them for the introductory message.
MusicSource MusicSourceWithoutLineEnd(const char* text);

// 1 when the text begins with exactly "http://" or "https://" (lower case, byte by byte): an
// internet address. Anything else, the empty text included, is a file name.
std::int32_t MusicSourceIsAddress(const char* text);
