#include "platform/system/process.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "platform/system/process_internal.h"

namespace {

constexpr int EndSignals[] = {SIGTERM, SIGINT, SIGHUP};

volatile sig_atomic_t catching = 0;        // flag: the window is open, a signal is a close request
volatile sig_atomic_t closeRequested = 0;  // flag: one came and is not yet handed out

// Only async-signal-safe calls here: sigaction, raise and flags.
void OnEndSignal(int number) {
  if (catching != 0) {
    closeRequested = 1;
    return;
  }
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigaction(number, &fallback, nullptr);
  raise(number);
}

}  // namespace

void ProcessPrepare() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    // The lowest free number is the closed one; dup2 only in case it was not.
    if (opened >= 0 && opened != fd) {
      dup2(opened, fd);
      close(opened);
    }
  }
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, nullptr);
  for (const int number : EndSignals) {
    struct sigaction old {};
    if (sigaction(number, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    struct sigaction end {};
    end.sa_handler = OnEndSignal;
    sigemptyset(&end.sa_mask);
    sigaction(number, &end, nullptr);
  }
}

void ProcessCatchEndSignals(bool catchThem) { catching = catchThem ? 1 : 0; }

bool ProcessTakeCloseRequest() {
  if (closeRequested == 0) return false;
  closeRequested = 0;
  return true;
}
