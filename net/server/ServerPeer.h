// ServerPeer: what the room server knows about one connected client.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "net/protocol/PropertyTable.h"
#include "net/server/TokenBucket.h"
#include "net/transport/Transport.h"

namespace net {

struct ServerRoom;

// A room list encoded in its parts, one message each.
using EncodedRoomList = std::vector<std::vector<uint8_t>>;

struct ServerPeer {
  PeerId id = 0;
  bool welcomed = false;  // Hello accepted
  bool dropped = false;   // kicked; forgotten at the end of the service round
  std::string appVersion;
  std::string region;
  std::string nickname;
  std::string roomName;  // empty while in the lobby
  // The room the peer is a present member of, so that a message finds it without
  // a look-up; set and cleared with roomName (a room closes only when empty).
  ServerRoom* room = nullptr;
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
  // The room list on its way: sent a part at a time as the peer takes them in,
  // so that a long list neither floods its queue nor gets it dropped as slow.
  std::shared_ptr<const EncodedRoomList> listParts;
  size_t nextListPart = 0;
  bool listStale = false;  // the lobby changed while a list was on its way
  // The join's replay on its way (the members that did not fit the JoinedRoom,
  // then the cached events), and behind it the room's reliable messages that came
  // meanwhile: sent as the peer takes them in, so that a long history neither
  // overflows the peer's queue nor is overtaken by what happened since.
  std::deque<std::vector<uint8_t>> backlog;
  size_t backlogLiveBytes = 0;  // the room's messages in the backlog, bounded like the send queue
  // Refusal log lines: at most one a second per peer; the others are counted.
  int64_t lastRefusalLogMicros = -1;
  int refusalsNotLogged = 0;

  std::string LobbyKey() const { return appVersion + "/" + region; }
  bool inRoom() const { return !roomName.empty(); }
};

}  // namespace net
