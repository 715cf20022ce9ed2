// ShardedServer: the room server as N room shards over UDP, one thread each, each
// with its own socket, port, event loop and rooms. The first shard listens on the
// config's port; a client asking any shard for a room held by another is sent
// there, and every shard lists the rooms of all (ShardExchange carries the lists).
// One shard is the single-loop server.
//
// Threading: Listen and Run on one thread; Run serves on one thread per shard
// until stop is set, then says goodbye to every client and returns.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "net/server/RoomDirectory.h"
#include "net/server/ServerConfig.h"
#include "net/server/ServerMetrics.h"
#include "net/server/ShardExchange.h"
#include "net/transport/Transport.h"

namespace net {

class ShardedServer {
 public:
  // The shard count to run when none is asked for: one per core, at most maxShards.
  static int DefaultShardCount(const ServerConfig& config);
  // Binds every shard's port and, with a directory in the config, connects to it;
  // none (and error) when a port cannot be bound or the directory not reached.
  static std::unique_ptr<ShardedServer> Listen(const ServerConfig& config, int shardCount, std::string& error);

  // Serves until stop; a stats line per shard every statsSeconds (0: only at the end).
  void Run(const std::atomic<bool>& stop, double statsSeconds);

  const std::vector<int>& ports() const { return ports_; }
  RoomDirectory* directory() const { return directory_.get(); }
  // Every shard's counts as it last told them (about twice a second), and the
  // directory's; from any thread.
  std::vector<ShardSample> samples() const;
  DirectorySample directorySample() const;
  int shardCount() const { return static_cast<int>(ports_.size()); }

 private:
  ShardedServer(ServerConfig config, std::vector<std::unique_ptr<ServerTransport>> transports, std::vector<int> ports);
  void Serve(int shard, const std::atomic<bool>& stop, double statsSeconds);

  ServerConfig config_;
  std::vector<std::unique_ptr<ServerTransport>> transports_;
  std::vector<int> ports_;
  ShardExchange exchange_;
  std::unique_ptr<RoomDirectory> directory_;  // none: no directory
  mutable std::mutex samplesMutex_;
  std::vector<ShardSample> samples_;  // by shard
};

}  // namespace net
