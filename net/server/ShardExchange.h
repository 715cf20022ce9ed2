// ShardExchange: the message queues between the room shards of one process. A
// shard posts its room list to every other shard's inbox and takes what waits in
// its own; the lists are immutable, so nothing mutable is shared between shards.
//
// Thread-safe: each shard posts and takes from its own thread.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "net/server/ShardRoomList.h"

namespace net {

class ShardExchange {
 public:
  explicit ShardExchange(int shardCount);

  // Puts list into the inbox of every shard other than list->shard.
  void Post(const std::shared_ptr<const ShardRoomList>& list);
  // What was posted to shard since its last take, oldest first.
  std::vector<std::shared_ptr<const ShardRoomList>> Take(int shard);

 private:
  struct Inbox {
    std::mutex mutex;
    std::vector<std::shared_ptr<const ShardRoomList>> lists;
  };
  std::vector<std::unique_ptr<Inbox>> inboxes_;
};

}  // namespace net
