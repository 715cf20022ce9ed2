// ServerRoom: a room on the server with its members, tables and event cache.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "net/protocol/Messages.h"
#include "net/server/CachedEvent.h"
#include "net/server/RoomMember.h"

namespace net {

struct ServerRoom {
  std::string name;
  std::string lobbyKey;
  RoomOptions options;              // customProperties are the room's current properties
  std::vector<RoomMember> members;  // join order, the service's member order
  int32_t masterActor = 0;
  int32_t nextActor = 1;  // actor numbers are never reused within a room
  std::vector<CachedEvent> cache;
  size_t cacheBytes = 0;
  std::map<int32_t, int32_t> viewOwners;  // view id -> owner actor of networked objects
  int64_t epochMicros = 0;
  PeerId creator = 0;
  int64_t roundStartMicros = -1;  // when the master last set "GameStatus" 0; -1: no round running

  RoomMember* FindMember(int32_t actor) {
    for (auto& m : members) {
      if (m.actorNumber == actor) return &m;
    }
    return nullptr;
  }
  // Full at the room's own player limit or the server's member limit
  // (ServerLimits::maxMembersPerRoom, at most WireLimits::kMaxMembers).
  bool isFull(size_t maxMembers) const {
    return members.size() >= std::min(maxMembers, WireLimits::kMaxMembers) ||
           (options.maxPlayers > 0 && members.size() >= options.maxPlayers);
  }
};

}  // namespace net
