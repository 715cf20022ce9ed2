// RoomMember: one member of a server-side room.
#pragma once

#include <cstdint>
#include <string>

#include "net/protocol/PropertyTable.h"
#include "net/transport/Transport.h"

namespace net {

struct RoomMember {
  int32_t actorNumber = 0;
  PeerId peer = 0;
  std::string nickname;
  PropertyTable properties;
};

}  // namespace net
