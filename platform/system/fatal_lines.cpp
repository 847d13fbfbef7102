#include "platform/system/fatal_lines.h"

#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// Eight lines: a whole missing res/ names every picture, and a box of more is no longer read.
constexpr int KeptLines = 8;
constexpr int LineBytes = 1024;

struct Kept {
  char text[KeptLines * LineBytes + 1];
  int length;
  int lines;
};

Kept kept{};  // process-wide, written only at start-up and its end

}  // namespace

void FatalLinesSay(const char* format, ...) {
  char words[LineBytes];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(words, sizeof words, format, arguments);
  va_end(arguments);
  std::fprintf(stderr, "tessaly: %s\n", words);
  if (kept.lines == KeptLines) return;
  const int length = static_cast<int>(std::strlen(words));
  std::memcpy(kept.text + kept.length, words, static_cast<std::size_t>(length));
  kept.length += length;
  kept.text[kept.length++] = '\n';
  kept.text[kept.length] = '\0';
  ++kept.lines;
}

const char* FatalLinesText() { return kept.text; }

bool FatalLinesSeenOnTerminal() { return isatty(STDERR_FILENO) == 1; }
