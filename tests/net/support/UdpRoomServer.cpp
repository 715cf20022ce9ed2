// UdpRoomServer: a ShardedServer run on a thread of the test.
#include "tests/net/support/UdpRoomServer.h"

#include "tests/support/FreePort.h"

namespace net::test {

UdpRoomServer::UdpRoomServer(ServerConfig config, int shards) {
  config.address = "127.0.0.1";
  // A free port may be taken by another program between the look and the bind.
  for (int attempt = 0; attempt < 5 && server_ == nullptr; ++attempt) {
    config.port = testing_support::FreeUdpPort();
    server_ = ShardedServer::Listen(config, shards, error_);
  }
  if (server_ != nullptr) thread_ = std::thread([this] { server_->Run(stop_, 0); });
}

UdpRoomServer::~UdpRoomServer() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
}

}  // namespace net::test
