// MetricsEndpoint: GET /metrics over HTTP, the room server's metrics in the
// Prometheus text format, served on a thread of its own.
#pragma once

#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace net {
class ShardedServer;
}

class MetricsEndpoint {
 public:
  // Listening on address:port; none and error when the port cannot be bound.
  static std::unique_ptr<MetricsEndpoint> Start(const net::ShardedServer& server, const std::string& address, int port,
                                                std::string& error);
  ~MetricsEndpoint();
  MetricsEndpoint(const MetricsEndpoint&) = delete;
  MetricsEndpoint& operator=(const MetricsEndpoint&) = delete;

 private:
  MetricsEndpoint() = default;
  std::unique_ptr<httplib::Server> http_;
  std::thread thread_;
};
