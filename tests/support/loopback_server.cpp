#include "tests/support/loopback_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>

namespace {

constexpr std::int64_t LifetimeMs = 60000;

std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

LoopbackServer::LoopbackServer(Options given) : options(std::move(given)) {
  listener = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (listener < 0) std::abort();
  int yes = 1;
  setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);  // the same port again after a stop
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(options.port);
  if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener, 8) != 0) {
    std::abort();
  }
  // With port 0 the kernel picks one at bind, so the real number is read back here, before the
  // thread starts and before Port() or Url() can be called.
  socklen_t length = sizeof address;
  getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  port = ntohs(address.sin_port);
  thread = std::thread([this] { Run(); });
}

LoopbackServer::~LoopbackServer() {
  stopping = 1;
  // Joined before the sockets are closed, as Run may still be using them.
  thread.join();
  for (Client& client : clients) close(client.fd);
  if (listener >= 0) close(listener);
}

std::string LoopbackServer::Url(const char* path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

std::vector<std::string> LoopbackServer::Requests() {
  std::lock_guard<std::mutex> guard(lock);
  return requests;
}

void LoopbackServer::Run() {
  std::int64_t endMs = NowMs() + LifetimeMs;
  while (!stopping && NowMs() < endMs) {
    std::vector<pollfd> watched;
    watched.push_back({listener, POLLIN, 0});
    for (Client& client : clients) {
      short events = POLLIN;
      if (client.answering && NowMs() >= client.startMs) events |= POLLOUT;
      watched.push_back({client.fd, events, 0});
    }
    poll(watched.data(), watched.size(), 10);  // 10 ms: pacing steps and the stop flag
    int fd = listener >= 0 ? accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC) : -1;
    if (fd >= 0) clients.push_back({fd, {}, 0, {}, 0, 0, NowMs()});
    std::int64_t nowMs = NowMs();
    for (Client& client : clients) Serve(client, nowMs);
    // Serve marks a finished client with fd -1 rather than removing it, since the loop above is
    // still walking the vector.
    std::erase_if(clients, [](const Client& client) { return client.fd < 0; });
  }
}

void LoopbackServer::Serve(Client& client, std::int64_t nowMs) {
  char buffer[4096];
  ssize_t got = recv(client.fd, buffer, sizeof buffer, 0);
  if (got == 0 && !client.answering) {  // the client gave up before its request was whole
    close(client.fd);
    client.fd = -1;
    return;
  }
  if (got > 0 && !client.answering) {
    client.request.append(buffer, static_cast<std::size_t>(got));
    // Searched in all the bytes gathered so far, so a blank line split between two reads is still
    // found.
    std::size_t end = client.request.find("\r\n\r\n");
    if (end != std::string::npos) {
      {
        // Recorded before the stall check, so Requests() also shows requests that never get an
        // answer.
        std::lock_guard<std::mutex> guard(lock);
        requests.push_back(client.request.substr(0, client.request.find("\r\n")));
      }
      if (!options.stall) {
        client.answering = 1;
        client.startMs = nowMs + options.answerAfterMs;
        const std::string length =
            options.sayLength ? "Content-Length: " + std::to_string(options.body.size()) + "\r\n" : "";
        client.headers =
            "HTTP/1.0 200 OK\r\nContent-Type: " + options.contentType + "\r\n" + length + "Connection: close\r\n\r\n";
      }
    }
  }
  if (!client.answering || nowMs < client.startMs) return;
  while (client.headersSent < client.headers.size()) {
    ssize_t sent = send(client.fd, client.headers.data() + client.headersSent,
                        client.headers.size() - client.headersSent, MSG_NOSIGNAL);
    if (sent <= 0) return;
    client.headersSent += static_cast<std::size_t>(sent);
  }
  // The budget grows with time since the answer began: with the defaults, 500 ms in, it is 65536 +
  // 500 * 48000 / 1000 = 89536 bytes.
  std::size_t allowed =
      options.firstBurst + static_cast<std::size_t>((nowMs - client.startMs) * options.bytesPerSecond / 1000);
  if (options.dropAfter > 0 && allowed > options.dropAfter) allowed = options.dropAfter;
  const std::size_t bodySize = options.body.size();
  while (client.bodySent < allowed && bodySize > 0) {
    // Wraps round for a repeated body: with 1000 bytes of body and 2500 sent, the next chunk
    // starts at 500 and holds at most 500.
    std::size_t at = client.bodySent % bodySize;
    if (!options.repeatBody && client.bodySent >= bodySize) break;
    std::size_t chunk = std::min({allowed - client.bodySent, bodySize - at, std::size_t{16384}});
    ssize_t sent = send(client.fd, options.body.data() + at, chunk, MSG_NOSIGNAL);
    if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {  // the client went away
      close(client.fd);
      client.fd = -1;
      return;
    }
    // A full socket buffer is no failure; bodySent keeps the place for the next round.
    if (sent <= 0) return;
    client.bodySent += static_cast<std::size_t>(sent);
  }
  if (options.dropAfter > 0 && client.bodySent >= options.dropAfter) {
    close(client.fd);
    client.fd = -1;
    ++drops;
    if (options.refuseAfterDrop && listener >= 0) {
      close(listener);
      // From here poll skips the negative descriptor, Run stops accepting and the destructor
      // doesn't close it twice.
      listener = -1;
    }
  }
}
