// RoomMember: one member of a server-side room.
#pragma once

#include <cstdint>
#include <string>

#include "net/protocol/PropertyTable.h"
#include "net/transport/Transport.h"

namespace net {

struct RoomMember {
  int32_t actorNumber = 0;
  PeerId peer = 0;  // 0 while the seat is held for a member whose link dropped
  std::string nickname;
  PropertyTable properties;
  std::string resumeToken;       // a secret: never logged
  int64_t heldSinceMicros = -1;  // when the link dropped; -1 while connected
  size_t cacheBytes = 0;         // this member's share of the room's event cache
  // Its join's replay is still on its way (ServerPeer::backlog): the room's
  // reliable messages to it queue behind the replay, its states are skipped.
  bool catchingUp = false;

  bool isHeld() const { return peer == 0; }
};

}  // namespace net
