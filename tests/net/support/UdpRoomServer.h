// UdpRoomServer: the room server of N shards on free ports of 127.0.0.1, served
// on its own threads for as long as the object lives, for tests over real UDP
// within the test's process.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "net/server/ShardedServer.h"

namespace net::test {

class UdpRoomServer {
 public:
  // config's address and port are replaced (127.0.0.1, a free port).
  UdpRoomServer(ServerConfig config, int shards);
  ~UdpRoomServer();
  UdpRoomServer(const UdpRoomServer&) = delete;
  UdpRoomServer& operator=(const UdpRoomServer&) = delete;

  bool ok() const { return server_ != nullptr; }
  const std::vector<int>& ports() const { return server_->ports(); }
  int port() const { return ports().front(); }
  const std::string& error() const { return error_; }

 private:
  std::unique_ptr<ShardedServer> server_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::string error_;
};

}  // namespace net::test
