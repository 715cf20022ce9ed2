// ServerCore: property writes, calls, networked objects and state streams, with
// the authority rules: each key's write rule (WriteRules), else a member writes
// its own properties and the master the room's and everyone's; master-only calls come from the master alone; only
// an object's owner (or the master) destroys or streams it.
#include <algorithm>
#include <set>

#include "net/server/ServerCore.h"

namespace net {

double ServerCore::RoomTime(const ServerRoom& room) const {
  return static_cast<double>(now() - room.epochMicros) / 1e6 + kRoomClockStartSeconds;
}

uint64_t ServerCore::RoomTimeMicros(const ServerRoom& room) const {
  return static_cast<uint64_t>(std::max<int64_t>(0, now() - room.epochMicros)) +
         static_cast<uint64_t>(kRoomClockStartSeconds * 1e6);
}

bool ServerCore::IsMasterOnly(const std::string& method) const {
  const auto& calls = config_.masterOnlyCalls;
  return std::find(calls.begin(), calls.end(), method) != calls.end();
}

// The room of a request that needs one (the rate limit was taken before dispatch).
ServerRoom* ServerCore::RoomForRequest(ServerPeer& peer, MessageType request) {
  ServerRoom* room = RoomOf(peer);
  if (room == nullptr) Refuse(peer, request, Reason::NotInRoom, "not in a room");
  return room;
}

// Makes room in the event cache for bytes more of member's: its own oldest
// buffered calls go first. Over the room's bound, what members who left have
// kept there goes first (their objects are destroyed everywhere then), then the
// oldest buffered calls of the member with the largest share. Object creations of
// present members are never dropped here. False when there is no room.
bool ServerCore::MakeCacheRoom(ServerRoom& room, RoomMember& member, size_t bytes) {
  const auto perMember = static_cast<size_t>(config_.limits.maxCacheBytesPerMember);
  const auto perRoom = static_cast<size_t>(config_.limits.maxCacheBytesPerRoom);
  const auto dropOldestCallOf = [&](int32_t actor) {
    for (auto it = room.cache.begin(); it != room.cache.end(); ++it) {
      if (it->senderActor != actor || !std::holds_alternative<CallEventMsg>(it->event)) continue;
      const CachedEvent* target = &*it;
      EraseCached(room, [&](const CachedEvent& e) { return &e == target; });
      return true;
    }
    return false;
  };
  const auto dropOldestOfDeparted = [&] {
    for (const CachedEvent& e : room.cache) {
      if (room.FindMember(e.senderActor) != nullptr) continue;
      if (std::holds_alternative<InstantiateEventMsg>(e.event)) {
        const int32_t object = e.objectViewId;
        const int32_t owner = e.senderActor;
        const auto views = std::get<InstantiateEventMsg>(e.event).object.viewIds;
        EraseCached(room, [&](const CachedEvent& c) {
          return c.senderActor == owner && std::find(views.begin(), views.end(), c.objectViewId) != views.end();
        });
        for (int32_t id : views) room.viewOwners.erase(id);
        SendToRoom(room, DestroyEventMsg{0, object}, 0);
      } else {
        const CachedEvent* target = &e;
        EraseCached(room, [&](const CachedEvent& c) { return &c == target; });
      }
      return true;
    }
    return false;
  };
  while (member.cacheBytes + bytes > perMember) {
    if (!dropOldestCallOf(member.actorNumber)) return false;
  }
  while (room.cacheBytes + bytes > perRoom ||
         room.cache.size() >= static_cast<size_t>(config_.limits.maxCachedEvents)) {
    if (dropOldestOfDeparted()) continue;
    std::set<int32_t> withCalls;
    for (const CachedEvent& e : room.cache) {
      if (std::holds_alternative<CallEventMsg>(e.event)) withCalls.insert(e.senderActor);
    }
    RoomMember* largest = nullptr;
    for (auto& m : room.members) {
      if (withCalls.contains(m.actorNumber) && (largest == nullptr || m.cacheBytes > largest->cacheBytes)) largest = &m;
    }
    if (largest == nullptr) return false;
    dropOldestCallOf(largest->actorNumber);
  }
  return true;
}

// A write is taken whole or refused whole: the first key its write rule refuses
// names the refusal.
Reason ServerCore::CheckPropertyWrite(const ServerPeer& peer, ServerRoom& room, const SetPropertiesMsg& msg,
                                      std::string& why) const {
  const bool isMaster = room.masterActor == peer.actorNumber;
  const bool isRoom = msg.targetActor == 0;
  const PropertyTable* table = &room.options.customProperties;
  if (!isRoom) {
    RoomMember* target = room.FindMember(msg.targetActor);
    if (target == nullptr) {
      why = "no member " + std::to_string(msg.targetActor);
      return Reason::UnknownMember;
    }
    table = &target->properties;
  }
  const Writer writer{isMaster, !isRoom && msg.targetActor == peer.actorNumber};
  for (const auto& [key, value] : msg.properties.entries()) {
    const Reason refused = CheckKeyWrite(config_.writeRules, isRoom, key, value, writer, why);
    if (refused != Reason::None) return refused;
  }
  PropertyTable merged = *table;
  merged.Merge(msg.properties);
  if (merged.size() > static_cast<size_t>(config_.limits.maxPropertiesPerTable)) {
    why = "more than " + std::to_string(config_.limits.maxPropertiesPerTable) + " keys";
    return Reason::TooManyProperties;
  }
  // Bounded here, so that every later message carrying the table can be encoded.
  if (const size_t bytes = TableWireBytes(merged); bytes > static_cast<size_t>(config_.limits.maxTableBytes)) {
    why = "the table would take " + std::to_string(bytes) + " bytes, more than " +
          std::to_string(config_.limits.maxTableBytes);
    return Reason::TooLarge;
  }
  if (isRoom) {
    const size_t listed = TableWireBytes(merged.Select(room.options.lobbyKeys));
    if (listed > static_cast<size_t>(config_.limits.maxListedBytes)) {
      why = "the listed values would take " + std::to_string(listed) + " bytes, more than " +
            std::to_string(config_.limits.maxListedBytes);
      return Reason::TooLarge;
    }
  }
  if (Encode(PropertiesChangedMsg{msg.targetActor, peer.actorNumber, msg.properties}).empty()) {
    why = "the change is too large to relay";
    return Reason::TooLarge;
  }
  return Reason::None;
}

// After a refused write the writer's own copy is wrong: send it the true values.
void ServerCore::SendCorrection(ServerPeer& peer, ServerRoom& room, const SetPropertiesMsg& msg) {
  const RoomMember* target = msg.targetActor == 0 ? nullptr : room.FindMember(msg.targetActor);
  if (msg.targetActor != 0 && target == nullptr) return;
  const PropertyTable& table = target == nullptr ? room.options.customProperties : target->properties;
  PropertiesChangedMsg correction{msg.targetActor, 0, {}};
  for (const auto& [key, value] : msg.properties.entries()) {
    const Value* current = table.Find(key);
    correction.changed.Set(key, current != nullptr ? *current : Value());
  }
  Send(peer.id, correction);
}

void ServerCore::Handle(ServerPeer& peer, const SetPropertiesMsg& msg) {
  ServerRoom* room = RoomForRequest(peer, MessageType::SetProperties);
  if (room == nullptr) return;
  std::string why;
  const Reason refused = CheckPropertyWrite(peer, *room, msg, why);
  if (refused != Reason::None) {
    const std::string target = msg.targetActor == 0 ? "room" : "actor " + std::to_string(msg.targetActor);
    SendCorrection(peer, *room, msg);
    return Refuse(peer, MessageType::SetProperties, refused,
                  "write of " + target + " " + msg.properties.Describe() + ": " + why);
  }
  if (msg.targetActor == 0) {
    const std::optional<int32_t> statusBefore = room->options.customProperties.GetInt("GameStatus");
    room->options.customProperties.Merge(msg.properties);
    lobbies_[room->lobbyKey].Touch();
    ReportRoundIfEnded(*room, statusBefore);
  } else {
    room->FindMember(msg.targetActor)->properties.Merge(msg.properties);
  }
  SendToRoom(*room, PropertiesChangedMsg{msg.targetActor, peer.actorNumber, msg.properties}, 0);
}

void ServerCore::Handle(ServerPeer& peer, const CallMsg& msg) {
  ServerRoom* room = RoomForRequest(peer, MessageType::Call);
  if (room == nullptr) return;
  if (IsMasterOnly(msg.method) && room->masterActor != peer.actorNumber) {
    return Refuse(peer, MessageType::Call, Reason::MasterOnlyCall, "\"" + msg.method + "\" from a non-master");
  }
  const CallEventMsg event{peer.actorNumber, msg.viewId, RoomTimeMicros(*room), msg.method, msg.args};
  const std::vector<uint8_t> bytes = Encode(event);
  if (bytes.empty()) {
    return Refuse(peer, MessageType::Call, Reason::TooLarge, "\"" + msg.method + "\" too large to relay");
  }
  if (msg.target == CallTarget::MasterClient) {
    // The master's own client ran the call already.
    if (room->masterActor == peer.actorNumber) return;
    RoomMember* master = room->FindMember(room->masterActor);
    if (master != nullptr && !master->isHeld()) {
      if (master->catchingUp) {
        QueueBehindReplay(master->peer, bytes);
      } else {
        transport_.Send(master->peer, bytes, Delivery::Reliable);
      }
    }
    ++stats_.messagesRelayed;
    return;
  }
  if (msg.target == CallTarget::AllBuffered || msg.target == CallTarget::OthersBuffered) {
    RoomMember* sender = room->FindMember(peer.actorNumber);
    if (sender == nullptr || !MakeCacheRoom(*room, *sender, bytes.size())) {
      return Refuse(peer, MessageType::Call, Reason::CacheFull, "the room's event cache is full");
    }
    room->cache.push_back({peer.actorNumber, msg.viewId, bytes.size(), event});
    room->cacheBytes += bytes.size();
    sender->cacheBytes += bytes.size();
  }
  // A call to all ran on the sender's client when it was made.
  SendBytesToRoom(*room, bytes, peer.actorNumber, Delivery::Reliable);
}

void ServerCore::Handle(ServerPeer& peer, const InstantiateMsg& msg) {
  ServerRoom* room = RoomForRequest(peer, MessageType::Instantiate);
  if (room == nullptr) return;
  if (msg.viewIds.empty()) return Refuse(peer, MessageType::Instantiate, Reason::InvalidViewId, "no view ids");
  for (int32_t id : msg.viewIds) {
    const bool own = id > 0 && ViewOwnerActor(id) == peer.actorNumber && id % kViewIdsPerActor != 0;
    if (!own || room->viewOwners.contains(id)) {
      return Refuse(peer, MessageType::Instantiate, Reason::InvalidViewId, "view id " + std::to_string(id));
    }
  }
  const InstantiateEventMsg event{peer.actorNumber, RoomTime(*room), msg};
  const std::vector<uint8_t> bytes = Encode(event);
  if (bytes.empty()) return Refuse(peer, MessageType::Instantiate, Reason::TooLarge, "too large to relay");
  RoomMember* sender = room->FindMember(peer.actorNumber);
  if (sender == nullptr || !MakeCacheRoom(*room, *sender, bytes.size())) {
    return Refuse(peer, MessageType::Instantiate, Reason::CacheFull, "the room's event cache is full");
  }
  for (int32_t id : msg.viewIds) room->viewOwners[id] = peer.actorNumber;
  room->cache.push_back({peer.actorNumber, msg.viewIds.front(), bytes.size(), event});
  room->cacheBytes += bytes.size();
  sender->cacheBytes += bytes.size();
  SendBytesToRoom(*room, bytes, peer.actorNumber, Delivery::Reliable);
}

void ServerCore::Handle(ServerPeer& peer, const DestroyMsg& msg) {
  ServerRoom* room = RoomForRequest(peer, MessageType::Destroy);
  if (room == nullptr) return;
  auto owner = room->viewOwners.find(msg.viewId);
  // Destroying what is already gone happens in fair play (owner and master at once).
  if (owner == room->viewOwners.end()) return;
  if (owner->second != peer.actorNumber && room->masterActor != peer.actorNumber) {
    return Refuse(peer, MessageType::Destroy, Reason::NotOwner, "view " + std::to_string(msg.viewId));
  }
  std::vector<int32_t> views;
  for (const CachedEvent& e : room->cache) {
    const auto* made = std::get_if<InstantiateEventMsg>(&e.event);
    if (made != nullptr && e.objectViewId == msg.viewId) views = made->object.viewIds;
  }
  if (views.empty()) views.push_back(msg.viewId);
  EraseCached(*room, [&](const CachedEvent& e) {
    return std::find(views.begin(), views.end(), e.objectViewId) != views.end();
  });
  for (int32_t id : views) room->viewOwners.erase(id);
  SendToRoom(*room, DestroyEventMsg{peer.actorNumber, msg.viewId}, peer.actorNumber);
}

void ServerCore::Handle(ServerPeer& peer, const StateMsg& msg) {
  ServerRoom* room = RoomOf(peer);
  // Streams still on their way after a leave or a destroy are dropped quietly.
  if (room == nullptr) return;
  const bool sceneView = msg.viewId > 0 && msg.viewId < kViewIdsPerActor;
  if (sceneView) {
    if (room->masterActor != peer.actorNumber) return;  // the master role may just have moved
  } else {
    auto owner = room->viewOwners.find(msg.viewId);
    if (owner == room->viewOwners.end()) return;
    if (owner->second != peer.actorNumber) {
      return Refuse(peer, MessageType::State, Reason::NotOwner, "stream of view " + std::to_string(msg.viewId), false);
    }
  }
  // Relayed as it came, the sender put in front: no decoding into copies and no
  // encoding again, in a buffer kept from one state to the next.
  EncodeRelayedState(currentPacket_, peer.actorNumber, relayBuffer_);
  CollectRecipients(*room, peer.actorNumber);
  // View ids are unique within the room, and a recipient is in one room.
  stats_.statesOffered += recipients_.size();
  transport_.SendState(recipients_, relayBuffer_, static_cast<uint64_t>(msg.viewId));
}

}  // namespace net
