#include "platform/system/verbose.h"

#include <stdio.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int verbose = 0;

}  // namespace

void VerboseStart(bool asked) {
  const char* named = std::getenv("TESSALY_VERBOSE");
  verbose = asked || (named != nullptr && named[0] != '\0' && std::strcmp(named, "0") != 0) ? 1 : 0;
}

bool VerboseOn() { return verbose != 0; }

void VerboseSay(const char* format, ...) {
  if (verbose == 0) return;
  // Held whole, so that no other thread's line lands inside this one (paths may be 4 kB: no buffer).
  flockfile(stderr);
  std::fputs("tessaly: ", stderr);
  std::va_list arguments;
  va_start(arguments, format);
  std::vfprintf(stderr, format, arguments);
  va_end(arguments);
  std::fputc('\n', stderr);
  funlockfile(stderr);
}
