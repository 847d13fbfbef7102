// A small HTTP server on 127.0.0.1 for the streams of the music and end-to-end tests: one thread,
// non-blocking sockets, every wait bounded, stopped by its destructor (and by itself after a minute at
// the latest). It never serves byte ranges: every request gets the whole body from its start, as plain
// static servers do.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LoopbackServer {
 public:
  struct Options {
    std::string body;  // sent after the headers
    std::string contentType = "application/ogg";
    std::int32_t repeatBody = 0;           // 1: the body again and again, a stream with no end
    std::int32_t sayLength = 0;            // 1: the body's length in the headers, as a file server's
    std::size_t dropAfter = 0;             // bytes of body after which the connection is closed (0: never)
    std::int32_t stall = 0;                // 1: accept, read the request and never answer
    std::uint32_t answerAfterMs = 0;       // the answer begins this long after the request
    std::int32_t refuseAfterDrop = 0;      // 1: after the first drop the port refuses (the station is gone)
    std::size_t firstBurst = 64 * 1024;    // body bytes sent at once ...
    std::uint32_t bytesPerSecond = 48000;  // ... and the pace after them
    std::uint16_t port = 0;                // 0: any free port
  };

  explicit LoopbackServer(Options options);
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  std::uint16_t Port() const { return port; }
  std::string Url(const char* path) const;
  // Request lines seen so far, each as it came (without its CR LF).
  std::vector<std::string> Requests();
  std::int32_t Drops() const { return drops.load(); }

 private:
  struct Client {
    int fd;
    std::string request;
    std::int32_t answering;
    std::string headers;
    std::size_t headersSent;
    std::size_t bodySent;
    std::int64_t startMs;
  };

  void Run();
  void Serve(Client& client, std::int64_t nowMs);

  Options options;
  int listener = -1;
  std::uint16_t port = 0;
  std::atomic<std::int32_t> stopping{0};
  std::atomic<std::int32_t> drops{0};
  std::mutex lock;
  std::vector<std::string> requests;
  std::vector<Client> clients;
  std::thread thread;
};
