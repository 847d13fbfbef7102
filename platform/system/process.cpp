#include "platform/system/process.h"

#include <fcntl.h>
#include <malloc.h>
#include <semaphore.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "platform/system/process_internal.h"

namespace {

constexpr int EndSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr int LargeBlockBytes = 128 * 1024;  // glibc's starting threshold, kept fixed

enum Catching : sig_atomic_t { BeforeWindow, WindowOpen, AfterWindow };
volatile sig_atomic_t catching = BeforeWindow;
volatile sig_atomic_t closeRequested = 0;  // flag: one came and is not yet handed out
// Read by the game's thread and the watch's; lock-free, so the handler may count.
std::atomic<std::uint32_t> endSignals{0};
static_assert(std::atomic<std::uint32_t>::is_always_lock_free);

// Posted at every end signal caught while the window is open: the display-loss watch waits on it.
struct EndSignalSeen {
  sem_t posted;
  EndSignalSeen() { sem_init(&posted, 0, 0); }
};

EndSignalSeen& Seen() {
  static EndSignalSeen seen;  // made by ProcessPrepare, before any handler can run
  return seen;
}

// Only async-signal-safe calls here: sigaction, raise, sem_post, _exit, flags and the lock-free count.
void OnEndSignal(int number) {
  if (catching == WindowOpen) {
    if (endSignals.load() < 2) endSignals.fetch_add(1);
    closeRequested = 1;
    sem_post(&Seen().posted);
    return;
  }
  // The results were shown and the score kept: the end the game was heading for.
  if (catching == AfterWindow) _exit(0);
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigaction(number, &fallback, nullptr);
  raise(number);
}

}  // namespace

void ProcessPrepare() {
  Seen();
  // Whole frames and pictures (3 MB each, freed after loading) get pages of their own that go back to
  // the system when freed; glibc's default would raise the threshold at the first such free and keep
  // later ones in the heap for good (about 5 MB of the game's private memory).
  mallopt(M_MMAP_THRESHOLD, LargeBlockBytes);
  // One heap for every thread: the music's and the sound's threads would each get an arena of their
  // own, 64 MB reserved and as much touched as they ever held at once, for a few small blocks.
  mallopt(M_ARENA_MAX, 1);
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

void ProcessReleaseFreedMemory() { malloc_trim(0); }

void ProcessCatchEndSignals(bool catchThem) {
  if (catchThem) {
    endSignals.store(0);
    catching = WindowOpen;
  } else if (catching == WindowOpen) {
    catching = AfterWindow;
  }
}

void ProcessAwaitEndSignal() {
  while (sem_wait(&Seen().posted) != 0 && errno == EINTR) {
  }
}

bool ProcessTakeCloseRequest() {
  if (closeRequested == 0) return false;
  closeRequested = 0;
  return true;
}

std::uint32_t ProcessEndSignalCount() { return endSignals.load(); }

bool ProcessTakeEndSignal() { return sem_trywait(&Seen().posted) == 0; }
