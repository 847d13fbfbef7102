// An X server of the test's own (Xvfb), stopped with the object. Its display number is the server's own
// pick (-displayfd), so parallel tests never collide; or, when TESSALY_TEST_DISPLAYS names a range
// (`200-299`, or one number `250`), the first free number in it, so that on a shared machine the tests
// keep to the numbers their caller gave them. A number whose lock file /tmp/.X<n>-lock names a live
// process is passed over, Xvfb refuses one whose socket another server holds, and the next is tried;
// when every number is held the server waits for one, up to waitSeconds, then says so on standard error
// and is not started.
#pragma once

#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

// The display numbers TESSALY_TEST_DISPLAYS names; error says why the text is none.
struct XDisplayRange {
  unsigned first = 0;
  unsigned last = 0;
  std::string error;
};

// The highest display number whose TCP port (6000 + n) exists, as X counts them.
inline constexpr unsigned XDisplayHighest = 65535 - 6000;

inline XDisplayRange XDisplayRangeOf(const std::string& text) {
  XDisplayRange range;
  const auto number = [&](size_t begin, size_t end, unsigned& value) {
    if (begin == end || end - begin > 5) return false;
    value = 0;
    for (size_t i = begin; i < end; ++i) {
      if (text[i] < '0' || text[i] > '9') return false;
      value = value * 10 + static_cast<unsigned>(text[i] - '0');
    }
    return value <= XDisplayHighest;
  };
  const size_t dash = text.find('-');
  const bool read = dash == std::string::npos
                        ? number(0, text.size(), range.first) && number(0, text.size(), range.last)
                        : number(0, dash, range.first) && number(dash + 1, text.size(), range.last);
  if (!read) {
    range.error = "not a display number or a range of them, such as 200-299 (0 to " +
                  std::to_string(XDisplayHighest) + ")";
  } else if (range.last < range.first) {
    range.error = "the range ends before it begins";
  }
  return range;
}

// Whether display number n's lock file names a live process. A server started without -displayfd
// writes it before it binds the socket; Xvfb with -displayfd neither writes nor reads it, so it is
// honoured here.
inline bool XDisplayLocked(const std::string& n) {
  std::string lock = "/tmp/.X";
  lock.append(n).append("-lock");
  FILE* file = std::fopen(lock.c_str(), "r");
  if (file == nullptr) return false;
  long owner = 0;
  const bool read = std::fscanf(file, "%ld", &owner) == 1;
  std::fclose(file);
  // A lock not yet written belongs to a server starting; one of no live process is stale.
  return !read || owner <= 0 || kill(static_cast<pid_t>(owner), 0) == 0 || errno == EPERM;
}

// Whether a server holds display number n: its socket is there or its lock is live.
inline bool XDisplayHeld(const std::string& n) {
  std::string socket = "/tmp/.X11-unix/X";
  socket.append(n);
  return access(socket.c_str(), F_OK) == 0 || XDisplayLocked(n);
}

class XServer {
 public:
  // sharedMemory false: the server offers no MIT-SHM, as one on another machine does not.
  explicit XServer(const char* screen = "1024x768x24", bool sharedMemory = true, int waitSeconds = 60) {
    const char* variable = std::getenv("TESSALY_TEST_DISPLAYS");
    if (variable == nullptr || *variable == '\0') {
      Launch("", screen, sharedMemory);
      return;
    }
    const XDisplayRange range = XDisplayRangeOf(variable);
    if (!range.error.empty()) {
      std::fprintf(stderr, "XServer: TESSALY_TEST_DISPLAYS=%s: %s\n", variable, range.error.c_str());
      return;
    }
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    for (;;) {
      for (unsigned n = range.first; n <= range.last; ++n) {
        std::string wanted = ":";
        wanted += std::to_string(n);
        if (XDisplayLocked(std::to_string(n))) continue;
        const Outcome outcome = Launch(wanted, screen, sharedMemory);
        if (outcome == Outcome::Started) return;
        if (outcome == Outcome::Broken) {  // no Xvfb, or one that fails but not for the number: no other helps
          std::fprintf(stderr, "XServer: Xvfb did not start on :%u\n", n);
          return;
        }
      }
      timespec now{};
      clock_gettime(CLOCK_MONOTONIC, &now);
      if (now.tv_sec - start.tv_sec >= waitSeconds) {
        std::fprintf(stderr, "XServer: every display of TESSALY_TEST_DISPLAYS=%s was held by another server for %d s\n",
                     variable, waitSeconds);
        return;
      }
      usleep(100000);  // a test holds its server for seconds: ten looks a second are plenty
    }
  }
  ~XServer() {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
  }
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  pid_t pid = -1;
  std::string display;

 private:
  enum class Outcome { Started, Taken, Broken };

  // Xvfb on the display given ("": its own pick), answering with its number on a pipe once it serves.
  Outcome Launch(const std::string& wanted, const char* screen, bool sharedMemory) {
    int fds[2];
    if (pipe(fds) != 0) return Outcome::Broken;
    const std::string fd = std::to_string(fds[1]);
    const char* arguments[16] = {"Xvfb"};
    int count = 1;
    if (!wanted.empty()) arguments[count++] = wanted.c_str();
    for (const char* argument : {"-displayfd", fd.c_str(), "-screen", "0", screen, "-nolisten", "tcp", "-noreset"}) {
      arguments[count++] = argument;
    }
    if (!sharedMemory) {
      arguments[count++] = "-extension";
      arguments[count++] = "MIT-SHM";
    }
    arguments[count] = nullptr;
    pid = fork();
    if (pid == 0) {
      close(fds[0]);
      if (std::freopen("/dev/null", "w", stderr) == nullptr) _exit(126);
      execvp("Xvfb", const_cast<char* const*>(arguments));
      _exit(127);
    }
    close(fds[1]);
    std::string number;
    bool ended = false;
    pollfd wait{fds[0], POLLIN, 0};
    while (pid > 0 && poll(&wait, 1, 10000) > 0) {  // the server answers within 10 s or not at all
      char c = 0;
      const ssize_t got = read(fds[0], &c, 1);
      if (got == 0) ended = true;  // the server ended without a number: it could not take the display
      if (got != 1 || c == '\n') break;
      number += c;
    }
    close(fds[0]);
    if (!number.empty()) {
      display = ":" + number;
      return Outcome::Started;
    }
    if (pid <= 0) return Outcome::Broken;
    if (!ended) kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    pid = -1;
    if (!ended || wanted.empty() || (WIFEXITED(status) && WEXITSTATUS(status) >= 126)) return Outcome::Broken;
    // It was refused the number when another server holds its lock file or socket.
    return XDisplayHeld(wanted.substr(1)) ? Outcome::Taken : Outcome::Broken;
  }
};
