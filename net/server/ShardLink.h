// ShardLink: where one room shard stands among the shards of a server process:
// its index, every shard's port, and the exchange that carries the shards' room
// lists between them. A default ShardLink is a server of one shard.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace net {

class ShardExchange;
class RoomDirectory;

struct ShardLink {
  int index = 0;
  std::vector<int> ports;             // by shard index; empty: a single shard
  ShardExchange* exchange = nullptr;  // not owned; outlives every shard that uses it
  // The region's directory shared with the other nodes; none: this process is the region.
  RoomDirectory* directory = nullptr;  // not owned; outlives every shard that uses it

  int count() const { return ports.empty() ? 1 : static_cast<int>(ports.size()); }
};

// The shard that holds the room of this name among count shards. A stable hash
// (FNV-1a), so every shard, and the same server after a restart with as many
// shards, sends a name to the same shard.
inline int ShardOfRoom(std::string_view roomName, int count) {
  if (count <= 1) return 0;
  uint32_t hash = 2166136261u;
  for (const char c : roomName) {
    hash ^= static_cast<uint8_t>(c);
    hash *= 16777619u;
  }
  return static_cast<int>(hash % static_cast<uint32_t>(count));
}

}  // namespace net
