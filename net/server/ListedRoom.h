// ListedRoom: one visible room as another shard's lobby lists it: its list entry
// and what a room-list filter looks at.
#pragma once

#include <string>
#include <vector>

#include "net/protocol/Messages.h"

namespace net {

struct ListedRoom {
  RoomInfo info;
  std::vector<std::string> lobbyKeys;
  bool isFull = false;
};

}  // namespace net
