// A plain-HTTP listener of its own for the metrics scrape: GET /metrics answers
// the text the body function gives; anything else is a 404 (a 405 for another
// method on /metrics). Bound to loopback unless configured otherwise, since it
// carries no TLS and no login: put it behind the operator's network, not the
// internet.
//
// One thread serves one connection at a time, each held to a short deadline, so
// a silent peer delays a scrape by at most that deadline.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace services {

class MetricsEndpoint {
 public:
  explicit MetricsEndpoint(std::function<std::string()> body) : body_(std::move(body)) {}
  ~MetricsEndpoint() { Stop(); }
  MetricsEndpoint(const MetricsEndpoint&) = delete;
  MetricsEndpoint& operator=(const MetricsEndpoint&) = delete;

  // Binds address:port (0: any free port) and starts serving; false (with error)
  // when the address does not read or the port cannot be bound.
  bool Start(const std::string& address, int port, std::string& error);
  void Stop();
  int port() const { return port_; }

 private:
  void Serve();
  void Answer(int client);

  std::function<std::string()> body_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace services
