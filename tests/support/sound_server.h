// A PulseAudio daemon of the test's own: its own runtime folder, home and socket, a null sink whose
// monitor the test records, and the stream-restore module a desktop loads (its database in the
// daemon's own home), so that nothing of the machine's sound server is touched and parallel tests
// never share one. Read-backs: the streams by name, levels recorded with parec, the restore database.
#pragma once

#include <pulse/ext-stream-restore.h>
#include <pulse/mainloop.h>
#include <pulse/pulseaudio.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

class SoundServer {
 public:
  SoundServer() {
    std::string pattern = "/tmp/tessaly-pulse-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) return;
    folder = pattern;
    std::filesystem::create_directories(folder + "/run");
    std::filesystem::create_directories(folder + "/home/.config");
    socket = folder + "/run/native";
    std::ofstream(folder + "/default.pa")
        << "load-module module-null-sink sink_name=null\n"
        << "load-module module-native-protocol-unix auth-anonymous=1 socket=" << socket << "\n"
        << "load-module module-stream-restore\n"
        << "set-default-sink null\n";
    pid = fork();
    if (pid == 0) {
      clearenv();
      setenv("PATH", "/usr/bin:/bin", 1);
      setenv("HOME", (folder + "/home").c_str(), 1);
      setenv("XDG_RUNTIME_DIR", (folder + "/run").c_str(), 1);
      setenv("XDG_CONFIG_HOME", (folder + "/home/.config").c_str(), 1);
      if (std::freopen((folder + "/log").c_str(), "w", stderr) == nullptr) _exit(126);
      if (std::freopen("/dev/null", "w", stdout) == nullptr) _exit(126);
      execlp("pulseaudio", "pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--log-level=error", "-F",
             (folder + "/default.pa").c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    for (auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
         std::chrono::steady_clock::now() < deadline;) {
      if (Run("pactl info >/dev/null 2>&1") == 0) {
        ready = true;
        break;
      }
      if (waitpid(pid, nullptr, WNOHANG) == pid) {
        pid = -1;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  ~SoundServer() {
    if (pid > 0) {
      kill(pid, SIGCONT);  // a stopped daemon takes no SIGTERM
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
    std::error_code ignored;
    if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
  }
  SoundServer(const SoundServer&) = delete;
  SoundServer& operator=(const SoundServer&) = delete;

  bool Ready() const { return ready; }
  // The daemon stopped (SIGSTOP: its socket stays, nothing answers on it) and going on again.
  void Pause() const {
    if (pid > 0) kill(pid, SIGSTOP);
  }
  void Resume() const {
    if (pid > 0) kill(pid, SIGCONT);
  }
  // For PULSE_SERVER.
  std::string Address() const { return "unix:" + socket; }
  std::string Log() const {
    std::ifstream in(folder + "/log");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // Words that start a shell command with this server as its sound server and a home of the
  // server's own (a client may write its settings there).
  std::string Environment() const { return "HOME='" + folder + "/home' PULSE_SERVER='" + Address() + "' "; }
  // A shell command with this server as its sound server; its exit status.
  int Run(const std::string& command) const { return std::system((Environment() + command).c_str()); }
  std::string Output(const std::string& command) const {
    std::string out;
    if (FILE* pipe = popen((Environment() + command).c_str(), "r")) {
      char buffer[4096];
      for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
      pclose(pipe);
    }
    return out;
  }

  // The playback streams now, as their index and their properties' block from pactl.
  struct Stream {
    int index;
    std::string text;
  };
  std::vector<Stream> Streams() const {
    std::vector<Stream> streams;
    const std::string all = Output("pactl list sink-inputs 2>/dev/null");
    for (std::size_t at = all.find("Sink Input #"); at != std::string::npos;) {
      const std::size_t next = all.find("Sink Input #", at + 1);
      streams.push_back(Stream{std::atoi(all.c_str() + at + 12), all.substr(at, next - at)});
      at = next;
    }
    return streams;
  }
  // The index of the stream whose property `key` (media.name by default) is `value`, waiting up to
  // `bound`; -1 when none came.
  int StreamNamed(const std::string& value, std::chrono::milliseconds bound,
                  const std::string& key = "media.name") const {
    for (auto deadline = std::chrono::steady_clock::now() + bound;;) {
      for (const Stream& stream : Streams())
        if (stream.text.find(key + " = \"" + value + "\"") != std::string::npos) return stream.index;
      if (std::chrono::steady_clock::now() >= deadline) return -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  // The stream's volume as pactl shows it ("100%" for full), or "" when there is no such stream.
  std::string VolumeOf(int index) const {
    for (const Stream& stream : Streams()) {
      if (stream.index != index) continue;
      const std::size_t at = stream.text.find("Volume:");
      const std::size_t percent = stream.text.find('%', at);
      if (at == std::string::npos || percent == std::string::npos) return "?";
      const std::size_t slash = stream.text.rfind('/', percent);
      return stream.text.substr(slash + 2, percent - slash - 1);
    }
    return "";
  }

  // What one playback stream (or with index -1 the whole sink) sounds like over `seconds`, recorded
  // from the null sink's monitor: 16-bit stereo at 44100 Hz, in full-scale units.
  struct Level {
    double rms = 0;
    double peak = 0;
    std::size_t frames = 0;
  };
  Level Record(int index, double seconds) const {
    const std::string raw = folder + "/recorded.raw";
    const std::string source = index >= 0 ? "--monitor-stream=" + std::to_string(index) : "--device=null.monitor";
    char bound[32];
    std::snprintf(bound, sizeof bound, "%.2f", seconds);
    Run("timeout -s INT " + std::string(bound) + " parec " + source +
        " --raw --format=s16le --rate=44100 --channels=2 --latency-msec=20 >'" + raw + "' 2>/dev/null");
    std::ifstream in(raw, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string data = bytes.str();
    Level level;
    double sum = 0;
    for (std::size_t at = 0; at + 1 < data.size(); at += 2) {
      std::int16_t sample;
      std::memcpy(&sample, data.data() + at, sizeof sample);
      const double value = sample / 32768.0;
      sum += value * value;
      level.peak = std::max(level.peak, std::fabs(value));
    }
    const std::size_t samples = data.size() / 2;
    level.frames = samples / 2;
    level.rms = samples > 0 ? std::sqrt(sum / static_cast<double>(samples)) : 0;
    return level;
  }

  // The names of the restore database's entries that keep a volume, and their volume as text; read
  // with the module's own protocol extension, as mixers read it.
  std::vector<std::string> RestoredVolumes() const {
    std::vector<std::string> entries;
    pa_mainloop* loop = pa_mainloop_new();
    pa_context* context = pa_context_new(pa_mainloop_get_api(loop), "tessaly-test");
    struct Reading {
      std::vector<std::string>* entries;
      bool done;
    } reading{&entries, false};
    if (pa_context_connect(context, Address().c_str(), PA_CONTEXT_NOFLAGS, nullptr) >= 0) {
      auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      bool asked = false;
      while (!reading.done && std::chrono::steady_clock::now() < deadline) {
        pa_mainloop_iterate(loop, 0, nullptr);
        const pa_context_state_t state = pa_context_get_state(context);
        if (state == PA_CONTEXT_FAILED || state == PA_CONTEXT_TERMINATED) break;
        if (state == PA_CONTEXT_READY && !asked) {
          asked = true;
          pa_operation* operation = pa_ext_stream_restore_read(
              context,
              [](pa_context*, const pa_ext_stream_restore_info* info, int eol, void* user) {
                auto* into = static_cast<Reading*>(user);
                if (eol != 0 || info == nullptr) {
                  into->done = true;
                  return;
                }
                if (info->volume.channels == 0) return;  // an entry without a volume keeps none
                char volume[PA_CVOLUME_SNPRINT_MAX];
                pa_cvolume_snprint(volume, sizeof volume, &info->volume);
                into->entries->push_back(std::string(info->name) + " " + volume);
              },
              &reading);
          if (operation != nullptr) pa_operation_unref(operation);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      pa_context_disconnect(context);
    }
    pa_context_unref(context);
    pa_mainloop_free(loop);
    if (!reading.done) entries.push_back("(the restore database could not be read)");
    return entries;
  }

 private:
  std::string folder;
  std::string socket;
  pid_t pid = -1;
  bool ready = false;
};
