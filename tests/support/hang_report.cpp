// A test that hangs is ended by ctest at its timeout with nothing said of where it stood. Linked into the
// test programs that start X servers, games and tools: once a test has run HangReportSeconds, this writes
// to standard error its name, the main thread's stack and every process it started (with the state and
// the kernel call each waits in), once per test. It ends nothing itself.
#include <dirent.h>
#include <execinfo.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

namespace {

// The longest test takes about 35 s; ctest ends these programs' tests at 180 or 240 s. Its own test
// asks for a shorter bound through TESSALY_HANG_REPORT_SECONDS.
constexpr int HangReportSeconds = 120;
constexpr int MostProcesses = 4096;

struct Watched {
  std::mutex lock;
  char name[512] = {};
  bool running = false;
  bool reported = false;
  std::chrono::steady_clock::time_point start;
  pthread_t main = pthread_self();
  int seconds = HangReportSeconds;
};

Watched& State() {
  static Watched watched;
  return watched;
}

void OnStackAsked(int) {
  void* frames[64];
  const int count = backtrace(frames, 64);
  backtrace_symbols_fd(frames, count, STDERR_FILENO);
}

// The first line of a /proc file, without its newline; empty when it cannot be read.
void ReadLine(const char* path, char* line, std::size_t size) {
  line[0] = '\0';
  if (std::FILE* file = std::fopen(path, "r")) {
    if (std::fgets(line, static_cast<int>(size), file) == nullptr) line[0] = '\0';
    std::fclose(file);
  }
  line[std::strcspn(line, "\n")] = '\0';
}

// What a process or thread waits in; "-" for one running (the kernel's "0") or unreadable.
const char* WaitOf(const char* path, char* line, std::size_t size) {
  ReadLine(path, line, size);
  return line[0] == '\0' || std::strcmp(line, "0") == 0 ? "-" : line;
}

// pid, state and parent from /proc/PID/stat (the name in parentheses may hold spaces).
bool StatOf(long pid, char& state, long& parent) {
  char path[64], line[1024];
  std::snprintf(path, sizeof path, "/proc/%ld/stat", pid);
  ReadLine(path, line, sizeof line);
  const char* end = std::strrchr(line, ')');
  return end != nullptr && std::sscanf(end + 1, " %c %ld", &state, &parent) == 2;
}

void ReportProcesses() {
  static long pids[MostProcesses], parents[MostProcesses];
  static char states[MostProcesses];
  int count = 0;
  if (DIR* proc = opendir("/proc")) {
    while (const dirent* entry = readdir(proc)) {
      char* end = nullptr;
      const long pid = std::strtol(entry->d_name, &end, 10);
      if (*end != '\0' || pid <= 0 || count == MostProcesses) continue;
      if (StatOf(pid, states[count], parents[count])) pids[count++] = pid;
    }
    closedir(proc);
  }
  // The test's own threads, then its descendants: a parent is always listed before its children.
  static long family[MostProcesses];
  int members = 0;
  family[members++] = getpid();
  for (int at = 0; at < members; ++at) {
    char path[320], line[512];
    std::snprintf(path, sizeof path, "/proc/%ld/cmdline", family[at]);
    if (std::FILE* file = std::fopen(path, "r")) {
      const std::size_t got = std::fread(line, 1, sizeof line - 1, file);
      std::fclose(file);
      for (std::size_t i = 0; i + 1 < got; ++i)
        if (line[i] == '\0') line[i] = ' ';
      line[got] = '\0';
    } else {
      line[0] = '\0';
    }
    char wchan[128];
    std::snprintf(path, sizeof path, "/proc/%ld/wchan", family[at]);
    const char* waits = WaitOf(path, wchan, sizeof wchan);
    char state = '?';
    long parent = 0;
    StatOf(family[at], state, parent);
    std::fprintf(stderr, "  process %ld (parent %ld) %c in %s: %s\n", family[at], parent, state, waits, line);
    if (at == 0) {
      if (DIR* tasks = opendir("/proc/self/task")) {
        while (const dirent* task = readdir(tasks)) {
          if (task->d_name[0] == '.') continue;
          std::snprintf(path, sizeof path, "/proc/self/task/%s/wchan", task->d_name);
          std::fprintf(stderr, "    thread %s in %s\n", task->d_name, WaitOf(path, wchan, sizeof wchan));
        }
        closedir(tasks);
      }
    }
    for (int i = 0; i < count && members < MostProcesses; ++i)
      if (parents[i] == family[at]) family[members++] = pids[i];
  }
}

void Watch() {
  Watched& w = State();
  for (;;) {
    std::this_thread::sleep_for(std::chrono::seconds(1));
    char name[sizeof w.name];
    {
      const std::lock_guard<std::mutex> held(w.lock);
      if (!w.running || w.reported || std::chrono::steady_clock::now() - w.start < std::chrono::seconds(w.seconds))
        continue;
      w.reported = true;
      std::memcpy(name, w.name, sizeof name);
    }
    std::fprintf(stderr, "hang report: %s has run %d s; the main thread's stack:\n", name, w.seconds);
    pthread_kill(w.main, SIGUSR2);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    std::fprintf(stderr, "hang report: the processes of the test:\n");
    ReportProcesses();
  }
}

class HangWatch : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo& info) override {
    Watched& w = State();
    const std::lock_guard<std::mutex> held(w.lock);
    std::snprintf(w.name, sizeof w.name, "%s.%s", info.test_suite_name(), info.name());
    w.start = std::chrono::steady_clock::now();
    w.running = true;
    w.reported = false;
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    Watched& w = State();
    const std::lock_guard<std::mutex> held(w.lock);
    w.running = false;
  }
};

// Made once as the program starts, before gtest's main runs the tests.
[[maybe_unused]] const bool watching = [] {
  Watched& w = State();
  if (const char* asked = std::getenv("TESSALY_HANG_REPORT_SECONDS")) {
    const long seconds = std::strtol(asked, nullptr, 10);
    if (seconds > 0 && seconds <= HangReportSeconds) w.seconds = static_cast<int>(seconds);
  }
  void* frame[1];
  backtrace(frame, 1);  // loads the unwinder now, not in the signal handler
  struct sigaction asked {};
  asked.sa_handler = OnStackAsked;
  sigemptyset(&asked.sa_mask);
  asked.sa_flags = SA_RESTART;
  sigaction(SIGUSR2, &asked, nullptr);
  ::testing::UnitTest::GetInstance()->listeners().Append(new HangWatch);
  std::thread(Watch).detach();
  return true;
}();

}  // namespace
