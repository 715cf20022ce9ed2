// ServerPeer: what the room server knows about one connected client.
#pragma once

#include <cstdint>
#include <string>

#include "net/protocol/PropertyTable.h"
#include "net/server/TokenBucket.h"
#include "net/transport/Transport.h"

namespace net {

struct ServerPeer {
  PeerId id = 0;
  bool welcomed = false;  // Hello accepted
  bool dropped = false;   // kicked; forgotten at the end of the service round
  std::string appVersion;
  std::string region;
  std::string nickname;
  std::string roomName;     // empty while in the lobby
  int32_t actorNumber = 0;  // in the current room
  TokenBucket calls;
  TokenBucket states;
  TokenBucket lobbyRequests;  // pings, nicknames, joins and leaves
  int violations = 0;
  int64_t violationWindowStartMicros = 0;
  int liveRoomsCreated = 0;
  int64_t connectedMicros = 0;
  PropertyTable lobbyMatch;  // the room list shows rooms with these listed values
  bool joinableOnly = false;
  // Refusal log lines: at most one a second per peer; the others are counted.
  int64_t lastRefusalLogMicros = -1;
  int refusalsNotLogged = 0;

  std::string LobbyKey() const { return appVersion + "/" + region; }
  bool inRoom() const { return !roomName.empty(); }
};

}  // namespace net
