// The best-score file "result": its text is read and shown at the end of a game, and replaced by the
// final result when that scores more. The file service (platform/system/locked_file.h) locks it, never creates
// it, and replaces it so that no failure and no kill at any moment leaves it empty or half written.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/system/locked_file.h"

// The previous text: at most 255 bytes of the file, cut at its first zero byte.
struct PreviousResult {
  char text[256];
  std::size_t length;
};

// The file while a game ends: open for reading and writing, and locked, so that a
// second game ending at the same moment waits for this one instead of both
// comparing with the same old text.
struct BestScoreFile {
  LockedFile locked;
  PreviousResult previous{};
};

// The leading integer of a text as the C library's atoi reads it (white space,
// one sign, digits), built as value * 10 + digit modulo 2^32 so that digits beyond
// 32 bits wrap instead of overflowing.
std::int32_t ReadLeadingInteger(const char* text);

// Opens, locks and reads the file. False, with nothing left open, when LockedFileOpen refuses it; said on
// standard error unless the file is missing or left alone on purpose (a link to nothing is said too).
bool BestScoreFileOpen(const char* path, BestScoreFile& file);
void BestScoreFileClose(BestScoreFile& file);

// The end-of-game rule on an open file: when the score text's leading number
// beats the previous text's, the score text replaces the file (LockedFileReplace); a tie or less
// leaves it exactly as it was. True when the score text won.
bool BestScoreFileKeepBetter(const char* path, const BestScoreFile& file, const char* scoreText);
