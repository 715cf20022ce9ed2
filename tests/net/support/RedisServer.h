// RedisServer: a real redis-server process for a test, on a free port of
// 127.0.0.1 with its files in a temporary folder, nothing saved to disk. Stopped
// (and may be started again on the same port, empty) by the test.
#pragma once

#include <sys/types.h>

#include <string>

#include "tests/support/FreePort.h"
#include "tests/support/TestSupport.h"

namespace net::test {

class RedisServer {
 public:
  // The redis-server program, or empty when it is not installed.
  static std::string Program();

  // Started; ok() says whether it answers. A password: clients must give it (AUTH).
  explicit RedisServer(std::string password = "");
  ~RedisServer();
  RedisServer(const RedisServer&) = delete;
  RedisServer& operator=(const RedisServer&) = delete;

  bool ok() const { return pid_ > 0; }
  int port() const { return port_; }
  std::string url() const { return "redis://127.0.0.1:" + std::to_string(port_); }

  void Stop();
  bool Start();  // on the same port; false when it does not answer

 private:
  testing_support::TempFolder folder_{"vantorq-redis"};
  std::string password_;
  int port_ = 0;
  pid_t pid_ = -1;
};

using testing_support::FreeTcpPort;

}  // namespace net::test
