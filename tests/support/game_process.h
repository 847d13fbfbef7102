// The real tessaly as a process of the test's: started with an environment of the test's choice,
// its introductory box closed, Q pressed, its exit awaited; what a shell command prints, captured.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "app/introduction.h"
#include "app/start_failure.h"
#include "app/start_up.h"
#include "tests/support/play_folder.h"
#include "tests/support/screenshot.h"

// What a shell command writes on standard output.
inline std::string Capture(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

struct CommandResult {
  int status = -1;  // the exit status, -1 when killed
  std::string out;
  std::string err;
};

// Runs a shell command and keeps its standard output and standard error apart.
inline CommandResult RunCommand(const std::string& command) {
  char errors[] = "/tmp/tessaly-stderr-XXXXXX";
  const int descriptor = mkstemp(errors);
  if (descriptor >= 0) close(descriptor);
  CommandResult result;
  if (FILE* pipe = popen(("( " + command + " ) 2>" + errors).c_str(), "r")) {
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) result.out.append(buffer, n);
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  result.err = ReadFile(errors);
  unlink(errors);
  return result;
}

// The sanitizers' settings of this process as words for `env -i`, so that a sanitizer build's game
// keeps its suppressions.
inline std::string SanitizerEnvironment() {
  std::string words;
  for (const char* name : {"LSAN_OPTIONS", "ASAN_OPTIONS", "UBSAN_OPTIONS"})
    if (const char* value = getenv(name)) words += std::string(name) + "='" + value + "' ";
  return words;
}

// In a child about to start the game: an environment as a new user's session would give, with only
// HOME, PATH and the display; no XDG_* variable. The sanitizers' settings are kept for their builds.
inline void UseFreshSession(const std::string& home, const std::string& display) {
  std::string kept[3];
  const char* names[3] = {"LSAN_OPTIONS", "ASAN_OPTIONS", "UBSAN_OPTIONS"};
  for (int i = 0; i < 3; ++i)
    if (const char* value = getenv(names[i])) kept[i] = value;
  clearenv();
  for (int i = 0; i < 3; ++i)
    if (!kept[i].empty()) setenv(names[i], kept[i].c_str(), 1);
  setenv("HOME", home.c_str(), 1);
  setenv("PATH", "/usr/bin:/bin", 1);
  if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

class GameProcess {
 public:
  GameProcess() = default;
  ~GameProcess() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  // Runs `executable` with `arguments` in `folder`; `prepare` runs in the child first (it may set or
  // clear the environment).
  template <typename Prepare>
  void Start(const std::string& executable, const std::vector<std::string>& arguments, const std::string& folder,
             Prepare prepare) {
    pid = fork();
    if (pid != 0) return;
    prepare();
    if (chdir(folder.c_str()) != 0) _exit(126);
    std::vector<char*> argv{const_cast<char*>("tessaly")};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(executable.c_str(), argv.data());
    _exit(127);
  }

  // The exit status (128 + signal when killed), or -1 when it still runs after `bound`.
  int WaitForExit(std::chrono::seconds bound) {
    for (auto deadline = std::chrono::steady_clock::now() + bound; std::chrono::steady_clock::now() < deadline;) {
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid) {
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return -1;
  }

  pid_t pid = -1;
};

// The window id of a box titled `title` as xdotool finds it by its name; empty while there is none.
inline std::string BoxWindow(const std::string& display, const std::string& title) {
  const std::string found = Capture("DISPLAY=" + display + " xdotool search --name '^" + title + "$' 2>/dev/null");
  return found.substr(0, found.find('\n'));
}

inline std::string IntroductionBox(const std::string& display) { return BoxWindow(display, IntroductionTitle); }

// Waits up to 30 s for the box titled `title`; false when it never showed.
inline bool WaitForBox(const std::string& display, const std::string& title) {
  using namespace std::chrono_literals;
  for (auto deadline = std::chrono::steady_clock::now() + 30s; std::chrono::steady_clock::now() < deadline;) {
    if (!BoxWindow(display, title).empty()) return true;
    std::this_thread::sleep_for(100ms);
  }
  return false;
}

inline bool WaitForIntroduction(const std::string& display) { return WaitForBox(display, IntroductionTitle); }

// The box titled `title` closed with `key`. A key sent before the box is ready for it is lost, so the
// key goes again until the box has gone.
inline bool CloseBox(const std::string& display, const std::string& title, const char* key = "Return") {
  using namespace std::chrono_literals;
  bool seen = false;
  for (auto deadline = std::chrono::steady_clock::now() + 30s; std::chrono::steady_clock::now() < deadline;) {
    const std::string box = BoxWindow(display, title);
    if (box.empty()) {
      if (seen) return true;
      std::this_thread::sleep_for(100ms);
      continue;
    }
    seen = true;
    Capture("DISPLAY=" + display + " xdotool key --window " + box + " " + key + " 2>&1");
    std::this_thread::sleep_for(500ms);
  }
  return false;
}

inline bool CloseIntroduction(const std::string& display) { return CloseBox(display, IntroductionTitle); }

// The game window's id as xdotool gives it; empty when there is none.
inline std::string GameWindow(const std::string& display) {
  const std::string found =
      Capture("DISPLAY=" + display + " xdotool search --name '" + WindowTitle + "' 2>/dev/null");
  return found.substr(0, found.find('\n'));
}

// Q until the screen shows what `shown` accepts: a key sent while the window takes focus may be lost.
template <typename Shown>
bool PressQUntil(const std::string& display, Shown shown) {
  const std::string window = GameWindow(display);
  if (window.empty()) return false;
  for (int attempt = 0; attempt < 10; ++attempt) {
    Capture("DISPLAY=" + display + " xdotool windowfocus --sync " + window + " key q 2>&1");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const Screenshot now = TakeScreenshot(display);
    if (!now.Empty() && shown(now)) return true;
  }
  return false;
}
