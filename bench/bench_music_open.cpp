// How long the music's open takes: a local file, a loopback internet stream, a port that refuses
// and a server that accepts and never answers. Prints min / median / max over several opens.
// Run from the build folder: bench/bench_music_open
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/sound/music.h"
#include "tests/support/audio_fixtures.h"
#include "tests/support/loopback_server.h"

namespace {

constexpr std::uint32_t BoundMs = 5000;  // the bound Audio::Start uses

// Each run opens, then closes, and the two are timed apart. What open returns is summed into
// played, so the printed count holds only if open gives 1 for success and 0 for failure. At least
// one run is required, because front() and back() need a sample.
template <typename Open>
void Measure(const char* name, int runs, Open open) {
  std::vector<double> opens;
  std::vector<double> closes;
  int played = 0;
  for (int i = 0; i < runs; ++i) {
    auto start = std::chrono::steady_clock::now();
    played += open();
    auto opened = std::chrono::steady_clock::now();
    // Closing comes after failed opens too, so each run begins from a closed player.
    MusicClose();
    auto closed = std::chrono::steady_clock::now();
    opens.push_back(std::chrono::duration<double, std::milli>(opened - start).count());
    closes.push_back(std::chrono::duration<double, std::milli>(closed - opened).count());
  }
  std::sort(opens.begin(), opens.end());
  std::sort(closes.begin(), closes.end());
  // The median is the upper middle sample: with 20 runs index 10, the eleventh; with 2 runs index
  // 1, which equals the maximum.
  std::printf("%-28s open ms  min %8.1f  median %8.1f  max %8.1f   close ms median %6.1f   played %d/%d\n", name,
              opens.front(), opens[opens.size() / 2], opens.back(), closes[closes.size() / 2], played, runs);
}

}  // namespace

int main() {
  // Proxy settings are dropped before the first open, since a proxy could otherwise stand between
  // the client and the loopback servers.
  for (const char* name : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"}) unsetenv(name);
  PlayFolder folder;
  if (!EncodeTone("tune.ogg", "vorbisenc ! oggmux", 1.0) || !EncodeTone("tune.mp3", "lamemp3enc", 1.0)) return 1;
  MusicOpenFile("tune.ogg", BoundMs);  // the first open also starts GStreamer and reads its registry
  MusicClose();

  Measure("file, Ogg", 20, [] { return MusicOpenFile("tune.ogg", BoundMs); });
  Measure("file, MP3", 20, [] { return MusicOpenFile("tune.mp3", BoundMs); });

  LoopbackServer::Options stream;
  stream.body = ReadFile("tune.ogg");
  stream.repeatBody = 1;
  LoopbackServer radio(stream);
  std::string radioUrl = radio.Url("/radio.ogg");
  Measure("loopback URL, Ogg", 20, [&] { return MusicOpenUrl(radioUrl.c_str(), BoundMs); });

  std::uint16_t freePort = 0;
  {
    // The server lives only inside this block while its port number outlives it, leaving a port
    // with no listener.
    LoopbackServer gone({});
    freePort = gone.Port();
  }
  std::string refusedUrl = "http://127.0.0.1:" + std::to_string(freePort) + "/radio.ogg";
  Measure("refused port", 5, [&] { return MusicOpenUrl(refusedUrl.c_str(), BoundMs); });

  LoopbackServer::Options silent;
  silent.stall = 1;
  LoopbackServer stalled(silent);
  std::string stalledUrl = stalled.Url("/radio.ogg");
  // Few runs, as each may last the whole bound: 3 x 5 s is 15 s.
  Measure("stalled URL (never answers)", 3, [&] { return MusicOpenUrl(stalledUrl.c_str(), BoundMs); });

  LoopbackServer::Options slow = stream;
  slow.firstBurst = 0;
  // At this pace 5 s bring about 10 bytes of body, fewer than the 27 of an Ogg page's fixed
  // header.
  slow.bytesPerSecond = 2;
  LoopbackServer trickling(slow);
  std::string tricklingUrl = trickling.Url("/radio.ogg");
  Measure("trickling URL (2 bytes/s)", 2, [&] { return MusicOpenUrl(tricklingUrl.c_str(), BoundMs); });
  return 0;
}
