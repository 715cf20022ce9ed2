// ShardExchange: one locked inbox per shard, held only to push or swap a pointer.
#include "net/server/ShardExchange.h"

namespace net {

ShardExchange::ShardExchange(int shardCount) {
  for (int i = 0; i < shardCount; ++i) inboxes_.push_back(std::make_unique<Inbox>());
}

void ShardExchange::Post(const std::shared_ptr<const ShardRoomList>& list) {
  for (size_t i = 0; i < inboxes_.size(); ++i) {
    if (static_cast<int>(i) == list->shard) continue;
    std::lock_guard lock(inboxes_[i]->mutex);
    inboxes_[i]->lists.push_back(list);
  }
}

std::vector<std::shared_ptr<const ShardRoomList>> ShardExchange::Take(int shard) {
  std::vector<std::shared_ptr<const ShardRoomList>> taken;
  if (shard < 0 || shard >= static_cast<int>(inboxes_.size())) return taken;
  std::lock_guard lock(inboxes_[shard]->mutex);
  taken.swap(inboxes_[shard]->lists);
  return taken;
}

}  // namespace net
