#include "app/best_score_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

}  // namespace

std::int32_t ReadLeadingInteger(const char* text) {
  while (IsSpace(*text)) ++text;
  bool negative = false;
  if (*text == '+' || *text == '-') negative = *text++ == '-';
  std::uint32_t value = 0;
  // "250 (Level 3)" gives 2, 25, 250 and stops at the space; a text without leading digits gives
  // 0.
  for (; *text >= '0' && *text <= '9'; ++text) value = value * 10u + static_cast<std::uint32_t>(*text - '0');
  if (negative) value = 0u - value;
  return static_cast<std::int32_t>(value);  // modular since C++20
}

bool BestScoreFileOpen(const char* path, BestScoreFile& file) {
  file = BestScoreFile{};
  if (!LockedFileOpen(path, file.locked)) {
    // Missing (the results screen never creates it) or left alone on purpose: nothing to say. A link
    // that leads nowhere is the player's own set-up gone wrong: said, and left as it is (its target
    // may be on a disk not there now, and making it or replacing the link could lose what it named).
    char target[256];
    if (errno == ENOENT && LockedFileIsDanglingLink(path, target, sizeof target)) {
      std::fprintf(stderr, "tessaly: \"%s\" is a link to \"%s\", which does not exist: the best score is not kept\n",
                   path, target);
    } else if (errno == EWOULDBLOCK) {
      std::fprintf(stderr, "tessaly: \"%s\" is locked by another program: the best score is not kept\n", path);
    } else if (errno != 0 && errno != ENOENT) {
      std::fprintf(stderr, "tessaly: the best score cannot be kept in \"%s\": %s\n", path, std::strerror(errno));
    }
    return false;
  }
  PreviousResult& previous = file.previous;
  LockedFileRead(file.locked, previous.text, sizeof previous.text - 1);
  previous.length = std::strlen(previous.text);  // up to the first zero byte
  return true;
}

void BestScoreFileClose(BestScoreFile& file) { LockedFileClose(file.locked); }

bool BestScoreFileKeepBetter(const char* path, const BestScoreFile& file, const char* scoreText) {
  // An empty file counts as 0, so a first score of 0 is not stored.
  if (ReadLeadingInteger(scoreText) <= ReadLeadingInteger(file.previous.text)) return false;
  if (!LockedFileReplace(path, scoreText, std::strlen(scoreText))) {
    std::fprintf(stderr, "tessaly: could not store the best score in \"%s\": %s\n", path, std::strerror(errno));
  }
  // Also true after a failed replacement: the result tells which score won, not that it was
  // written.
  return true;
}
