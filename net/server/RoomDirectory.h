// RoomDirectory: the room directory that the room-server nodes of one region
// share in Redis, so that their lobbies list the rooms of every node and a room
// name is held by one node at a time.
//
// Each node writes the rooms of its shards under a key of its own with a
// time-to-live that its heartbeat renews, so a node that dies drops out of every
// lobby within that time. A join for a room this node does not hold asks the
// directory who has the name; a create claims it atomically (a key set only when
// absent, with the time-to-live), so two creators on two nodes meet on one.
//
// Threading: every call is thread-safe and returns at once; the talking to Redis
// is on the directory's own thread, so a slow or absent Redis never holds up a
// shard's tick. While Redis cannot be reached, claims are answered Unreachable
// (the node serves the join itself), the outage is logged once, and the node
// registers again when Redis is back.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "net/server/ShardRoomList.h"

namespace net {

struct DirectoryAddress {
  std::string host;
  int port = 0;
};

// Reads "redis://HOST:PORT"; false with a message when url is not that.
bool ParseDirectoryUrl(const std::string& url, DirectoryAddress& out, std::string& error);

// The rooms of the region's other nodes, as last read from the directory.
struct RegionRooms {
  // One node's lobbies, its shards' rooms together (shard 0).
  std::vector<std::shared_ptr<const ShardRoomList>> nodes;
};

// A join for a room the asking shard does not hold.
struct DirectoryClaim {
  int shard = 0;
  uint64_t serial = 0;  // the asker's, to match the answer
  std::string lobbyKey, roomName;
  bool create = false;  // claim the name when nobody holds it
};

struct DirectoryAnswer {
  enum class Owner { Here, Elsewhere, Nobody, Unreachable };
  uint64_t serial = 0;
  Owner owner = Owner::Unreachable;
  std::string host;  // Elsewhere: the node and shard port that holds the room
  int port = 0;
};

class RoomDirectory {
 public:
  struct Options {
    DirectoryAddress redis;
    std::string password;    // Redis's (AUTH); empty: none
    std::string publicHost;  // where clients reach this node
    double ttlSeconds = 10.0;
    std::string keyPrefix = "vantorq";
  };

  // Connects (waiting at most a couple of seconds); none and error when Redis
  // does not answer. shardPorts: this node's shards' public ports, by index.
  static std::unique_ptr<RoomDirectory> Open(Options options, std::vector<int> shardPorts, std::string& error);
  // Stops the thread and takes this node's rooms and claims out of the directory.
  ~RoomDirectory();
  RoomDirectory(const RoomDirectory&) = delete;
  RoomDirectory& operator=(const RoomDirectory&) = delete;

  // A shard's current rooms; the next heartbeat writes them.
  void Publish(std::shared_ptr<const ShardRoomList> list);
  std::shared_ptr<const RegionRooms> region() const;
  void Claim(DirectoryClaim claim);
  std::vector<DirectoryAnswer> TakeAnswers(int shard);
  // The room is gone from this node: its name is free again.
  void Release(int shard, const std::string& lobbyKey, const std::string& roomName);

  const std::string& nodeId() const { return nodeId_; }
  bool reachable() const { return reachable_.load(); }
  uint64_t errors() const { return errors_.load(); }

 private:
  class Link;
  RoomDirectory(Options options, std::vector<int> shardPorts, std::unique_ptr<Link> link);
  void Work();
  void Heartbeat(Link& link);
  void ReadRegion(Link& link);
  std::string ClaimKey(const std::string& lobbyKey, const std::string& roomName) const;
  std::string Holder(int shard) const;
  void Failed(const std::string& what);

  const Options options_;
  const std::vector<int> shardPorts_;
  const std::string nodeId_;
  std::unique_ptr<Link> link_;  // the worker's only

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::vector<std::shared_ptr<const ShardRoomList>> published_;  // by shard
  std::vector<DirectoryClaim> claims_;
  std::vector<std::pair<int, std::string>> releases_;  // shard, claim key
  std::map<int, std::vector<DirectoryAnswer>> answers_;
  std::shared_ptr<const RegionRooms> region_ = std::make_shared<RegionRooms>();

  std::map<std::string, std::string> regionBytes_;  // the worker's: each other node's entry as last read
  std::atomic<bool> reachable_{true};
  std::atomic<uint64_t> errors_{0};
  std::thread thread_;
};

// The bytes a node's rooms are stored as in the directory, and back; false when
// bytes are not a node's rooms.
std::string EncodeNodeRooms(const ShardRoomList& rooms);
bool DecodeNodeRooms(const std::string& bytes, ShardRoomList& rooms);

}  // namespace net
