// ShardRoomList: what one shard tells the others about its lobbies: the rooms it
// holds and the clients it serves. Immutable once posted; shared by every reader.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "net/server/ListedRoom.h"

namespace net {

struct ShardRoomList {
  struct Lobby {
    int roomCount = 0;               // listed or not
    std::vector<ListedRoom> rooms;   // the visible ones, in creation order
    std::vector<std::string> names;  // of every room, listed or not
  };
  int shard = 0;
  std::map<std::string, Lobby> lobbies;         // by lobby key (version/region)
  std::map<std::string, int> playersByVersion;  // welcomed clients per application version
};

}  // namespace net
