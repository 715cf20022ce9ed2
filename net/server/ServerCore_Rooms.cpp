// ServerCore: joining and creating rooms, leaving, and the master client.
#include "net/server/ServerCore.h"

namespace net {

ServerRoom* ServerCore::FindRoom(const std::string& lobbyKey, const std::string& name) {
  auto it = lobbies_.find(lobbyKey);
  if (it == lobbies_.end()) return nullptr;
  for (auto& room : it->second.rooms) {
    if (room->name == name) return room.get();
  }
  return nullptr;
}

ServerRoom* ServerCore::RoomOf(const ServerPeer& peer) {
  return peer.inRoom() ? FindRoom(peer.LobbyKey(), peer.roomName) : nullptr;
}

JoinErrorCode ServerCore::CheckJoin(const ServerPeer& peer, const JoinRoomMsg& msg, ServerRoom* room) const {
  if (peer.inRoom()) return JoinErrorCode::AlreadyInRoom;
  if (room == nullptr) {
    if (msg.mode == JoinMode::Join) return JoinErrorCode::RoomNotFound;
    if (msg.roomName.empty()) return JoinErrorCode::InvalidOptions;
    if (msg.options.customProperties.size() > static_cast<size_t>(config_.limits.maxPropertiesPerTable)) {
      return JoinErrorCode::InvalidOptions;
    }
    if (peer.liveRoomsCreated >= config_.limits.maxRoomsPerClient) return JoinErrorCode::TooManyRooms;
    return JoinErrorCode::Ok;
  }
  if (msg.mode == JoinMode::Create) return JoinErrorCode::RoomExists;
  if (!room->options.isOpen) return JoinErrorCode::RoomClosed;
  if (room->isFull()) return JoinErrorCode::RoomFull;
  return JoinErrorCode::Ok;
}

void ServerCore::Handle(ServerPeer& peer, const JoinRoomMsg& msg) {
  ServerRoom* room = FindRoom(peer.LobbyKey(), msg.roomName);
  const bool creating = room == nullptr;
  const JoinErrorCode code = CheckJoin(peer, msg, room);
  if (code != JoinErrorCode::Ok) {
    engine::Log::Warning("room-server: refused " + Describe(peer) + " request=JoinRoom reason=" + ToString(code) +
                         " room=\"" + msg.roomName + "\"");
    ++stats_.refusals;
    const std::string message = std::string(ToString(code)) + ": room \"" + msg.roomName + "\"";
    return Send(peer.id, JoinFailedMsg{msg.mode, creating, code, message});
  }
  if (creating) room = &CreateRoom(peer, msg);
  AddMember(peer, *room, creating);
}

ServerRoom& ServerCore::CreateRoom(ServerPeer& peer, const JoinRoomMsg& msg) {
  auto room = std::make_unique<ServerRoom>();
  room->name = msg.roomName;
  room->lobbyKey = peer.LobbyKey();
  room->options = msg.options;
  room->epochMicros = now();
  room->creator = peer.id;
  ++peer.liveRoomsCreated;
  engine::Log::Info("room-server: room-created room=\"" + room->name + "\" lobby=" + room->lobbyKey +
                    " maxPlayers=" + std::to_string(room->options.maxPlayers) + " by " + Describe(peer));
  Lobby& lobby = lobbies_[room->lobbyKey];
  lobby.rooms.push_back(std::move(room));
  lobby.dirty = true;
  return *lobby.rooms.back();
}

void ServerCore::AddMember(ServerPeer& peer, ServerRoom& room, bool created) {
  RoomMember member{room.nextActor++, peer.id, peer.nickname, {}};
  room.members.push_back(member);
  if (room.masterActor == 0) room.masterActor = member.actorNumber;
  peer.roomName = room.name;
  peer.actorNumber = member.actorNumber;

  JoinedRoomMsg joined;
  joined.roomName = room.name;
  joined.created = created;
  joined.options = room.options;
  joined.localActor = member.actorNumber;
  joined.masterActor = room.masterActor;
  for (const auto& m : room.members) joined.members.push_back({m.actorNumber, m.nickname, m.properties});
  joined.roomEpochServerMicros = room.epochMicros;
  joined.serverTimeMicros = now();
  Send(peer.id, joined);
  // The late joiner replays the room's history after its own arrival.
  for (const CachedEvent& cached : room.cache) {
    std::visit([&](const auto& event) { Send(peer.id, event); }, cached.event);
  }
  SendToRoom(room, MemberJoinedMsg{{member.actorNumber, member.nickname, {}}}, member.actorNumber);
  engine::Log::Info("room-server: join " + Describe(peer) + " members=" + std::to_string(room.members.size()) +
                    " master=" + std::to_string(room.masterActor));
  lobbies_[room.lobbyKey].dirty = true;
}

void ServerCore::Handle(ServerPeer& peer, const LeaveRoomMsg&) {
  if (!peer.inRoom()) return Refuse(peer, MessageType::LeaveRoom, Reason::NotInRoom, "not in a room");
  RemoveMember(peer, "left");
  Send(peer.id, LeftRoomMsg{});
  SendLobbyState(peer);
}

void ServerCore::RemoveMemberCache(ServerRoom& room, int32_t actor) {
  std::erase_if(room.cache, [&](const CachedEvent& e) { return e.senderActor == actor; });
  std::erase_if(room.viewOwners, [&](const auto& entry) { return entry.second == actor; });
}

void ServerCore::RemoveMember(ServerPeer& peer, const std::string& why) {
  ServerRoom* room = RoomOf(peer);
  const int32_t actor = peer.actorNumber;
  peer.roomName.clear();
  peer.actorNumber = 0;
  if (room == nullptr) return;
  std::erase_if(room->members, [&](const RoomMember& m) { return m.actorNumber == actor; });
  if (room->options.cleanupCacheOnLeave) RemoveMemberCache(*room, actor);
  engine::Log::Info("room-server: leave peer=" + std::to_string(peer.id) + " room=\"" + room->name +
                    "\" actor=" + std::to_string(actor) + " why=\"" + why + "\"");
  lobbies_[room->lobbyKey].dirty = true;
  if (room->members.empty()) return CloseRoom(*room);
  if (room->masterActor == actor) {
    room->masterActor = room->members.front().actorNumber;
    engine::Log::Info("room-server: master room=\"" + room->name + "\" actor=" + std::to_string(room->masterActor) +
                      " why=\"previous master left\"");
  }
  SendToRoom(*room, MemberLeftMsg{actor, room->masterActor}, 0);
}

void ServerCore::CloseRoom(ServerRoom& room) {
  engine::Log::Info("room-server: room-closed room=\"" + room.name + "\" lobby=" + room.lobbyKey);
  auto creator = peers_.find(room.creator);
  if (creator != peers_.end()) --creator->second.liveRoomsCreated;
  Lobby& lobby = lobbies_[room.lobbyKey];
  std::erase_if(lobby.rooms, [&](const auto& r) { return r.get() == &room; });
  lobby.dirty = true;
}

void ServerCore::Handle(ServerPeer& peer, const SetMasterMsg& msg) {
  ServerRoom* room = RoomForRequest(peer, MessageType::SetMaster);
  if (room == nullptr) return;
  if (room->masterActor != peer.actorNumber) {
    return Refuse(peer, MessageType::SetMaster, Reason::NotMaster, "only the master hands the role over");
  }
  if (room->FindMember(msg.actorNumber) == nullptr) {
    return Refuse(peer, MessageType::SetMaster, Reason::UnknownMember, "actor " + std::to_string(msg.actorNumber));
  }
  room->masterActor = msg.actorNumber;
  engine::Log::Info("room-server: master room=\"" + room->name + "\" actor=" + std::to_string(msg.actorNumber) +
                    " why=\"handed over\"");
  SendToRoom(*room, MasterChangedMsg{msg.actorNumber}, 0);
}

}  // namespace net
