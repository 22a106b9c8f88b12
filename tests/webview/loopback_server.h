// A tiny HTTP server on 127.0.0.1 at an ephemeral port, for the web view's tests. Each
// connection gets one answer from a fixed table of routes; everything it does is bounded in
// time, and it stops with the test.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kvtest {

struct Route {
  int status = 200;
  std::string reason = "OK";
  std::string contentType = "text/html";
  std::string body;
  std::string location;  // sent as Location when set
  bool hang = false;     // reads the request, then answers nothing until the server stops
};

inline Route page(std::string body, std::string contentType = "text/html") {
  Route r;
  r.body = std::move(body);
  r.contentType = std::move(contentType);
  return r;
}
inline Route redirect(std::string to) {
  Route r;
  r.status = 302;
  r.reason = "Found";
  r.location = std::move(to);
  return r;
}
// The client sees an accepted connection that stays silent, which serves for testing loads that
// never finish.
inline Route hanging() {
  Route r;
  r.hang = true;
  return r;
}

// One thread accepts and each connection gets a thread of its own. Tests may call route() and
// hits() while these run, since both tables are guarded by lock_.
class LoopbackServer {
 public:
  LoopbackServer() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname below reads back which one it was.
    a.sin_port = 0;
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 16) != 0) {
      ::close(fd_);
      // Marks the failure for ok(). No thread has been started, so the destructor has nothing to
      // join or close.
      fd_ = -1;
      return;
    }
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    acceptor_ = std::thread([this] { run(); });
  }
  ~LoopbackServer() {
    // The order matters: the flag ends the loops, and the acceptor is joined first because it
    // alone appends to connections_. The listening socket is closed last, when no thread can still
    // use it.
    stop_ = true;
    if (acceptor_.joinable()) acceptor_.join();
    for (auto& t : connections_) t.join();
    if (fd_ >= 0) ::close(fd_);
  }
  // The threads hold this pointer, so the object must stay where it was built.
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  bool ok() const { return fd_ >= 0; }
  int port() const { return port_; }
  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  void route(const std::string& path, Route r) {
    std::lock_guard<std::mutex> g(lock_);
    routes_[path] = std::move(r);
  }
  // Paths without a route are counted as well, and one never requested gives 0. The match is on
  // the exact request target, query string included.
  int hits(const std::string& path) {
    std::lock_guard<std::mutex> g(lock_);
    return hits_[path];
  }

  // A loopback port that nothing listens on (bound, then closed).
  static int closedPort() {
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(s);
    return ntohs(a.sin_port);
  }

 private:
  // Limits the accept loop only; connections already taken finish under their own limits.
  static constexpr auto kMaxLife = std::chrono::seconds(20);

  void run() {
    auto end = std::chrono::steady_clock::now() + kMaxLife;
    while (!stop_ && std::chrono::steady_clock::now() < end) {
      pollfd p{fd_, POLLIN, 0};
      // The short wait lets the loop notice stop_ within about 20 ms even when no client comes.
      if (::poll(&p, 1, 20) <= 0) continue;
      int c = ::accept(fd_, nullptr, nullptr);
      if (c < 0) continue;
      connections_.emplace_back([this, c] { serve(c); });
    }
  }

  void serve(int c) {
    std::string req;
    char buf[2048];
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    // The blank line ending the headers may arrive split over two reads, so the search covers
    // everything received so far.
    while (req.find("\r\n\r\n") == std::string::npos && !stop_ &&
           std::chrono::steady_clock::now() < end) {
      pollfd p{c, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      ssize_t n = ::recv(c, buf, sizeof buf, 0);
      if (n <= 0) break;
      req.append(buf, static_cast<size_t>(n));
    }
    // "GET /path HTTP/1.1"
    std::string path;
    size_t a = req.find(' ');
    // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so the path is the 2 characters from 4,
    // "/a". Without two spaces the path stays empty.
    size_t b = a == std::string::npos ? a : req.find(' ', a + 1);
    if (b != std::string::npos) path = req.substr(a + 1, b - a - 1);
    Route r;
    bool found = false;
    {
      // Held only to count and to copy the route. Sending or hanging under the lock would block
      // route(), hits() and the other connections.
      std::lock_guard<std::mutex> g(lock_);
      ++hits_[path];
      auto it = routes_.find(path);
      if (it != routes_.end()) {
        r = it->second;
        found = true;
      }
    }
    if (!found) {
      r = page("<p>not here</p>");
      r.status = 404;
      r.reason = "Not Found";
    }
    if (r.hang) {
      // stop_ is checked every 10 ms, so the destructor's join does not have to sit out the 10
      // seconds.
      auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (!stop_ && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      ::close(c);
      return;
    }
    std::string out = "HTTP/1.1 " + std::to_string(r.status) + " " + r.reason + "\r\n";
    out += "Content-Type: " + r.contentType + "\r\n";
    if (!r.location.empty()) out += "Location: " + r.location + "\r\n";
    out += "Content-Length: " + std::to_string(r.body.size()) + "\r\nConnection: close\r\n\r\n";
    out += r.body;
    size_t sent = 0;
    while (sent < out.size()) {
      // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client that has
      // gone away into an error return instead of a SIGPIPE that would end the test process.
      ssize_t n = ::send(c, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += static_cast<size_t>(n);
    }
    ::close(c);
  }

  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread acceptor_;
  std::vector<std::thread> connections_;  // touched by the acceptor only, joined after it
  std::mutex lock_;
  std::map<std::string, Route> routes_;
  std::map<std::string, int> hits_;
};

}  // namespace kvtest
