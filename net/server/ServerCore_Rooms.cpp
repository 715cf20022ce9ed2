// ServerCore: joining and creating rooms, leaving, held seats and their resume,
// and the master client.
#include <random>
#include <sstream>

#include "net/server/ServerCore.h"

namespace net {
namespace {

// 128 random bits as hex: the secret that returns a client to its seat.
std::string NewResumeToken() {
  static constexpr char kHex[] = "0123456789abcdef";
  std::random_device random;
  std::string token;
  for (int i = 0; i < 4; ++i) {
    const uint32_t bits = random();
    for (int k = 0; k < 8; ++k) token += kHex[(bits >> (4 * k)) & 15];
  }
  return token;
}

// Compares every byte, so the time taken does not tell how much of a guess was right.
bool SameToken(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  for (size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

std::string FormatSeconds(double seconds) {
  std::ostringstream out;
  out << seconds;
  return out.str();
}

size_t MemberWireBytes(const MemberInfo& member) {
  WireWriter w;
  const_cast<MemberInfo&>(member).Fields(w);
  return w.raw().size();
}

}  // namespace

ServerRoom* ServerCore::FindRoom(const std::string& lobbyKey, const std::string& name) {
  auto it = lobbies_.find(lobbyKey);
  if (it == lobbies_.end()) return nullptr;
  for (auto& room : it->second.rooms) {
    if (room->name == name) return room.get();
  }
  return nullptr;
}

ServerRoom* ServerCore::RoomOf(const ServerPeer& peer) { return peer.room; }

JoinErrorCode ServerCore::CheckJoin(const ServerPeer& peer, const JoinRoomMsg& msg, ServerRoom* room) const {
  if (peer.inRoom()) return JoinErrorCode::AlreadyInRoom;
  if (room == nullptr) {
    if (msg.mode == JoinMode::Join) return JoinErrorCode::RoomNotFound;
    const PropertyTable& props = msg.options.customProperties;
    if (props.size() > static_cast<size_t>(config_.limits.maxPropertiesPerTable)) return JoinErrorCode::InvalidOptions;
    if (TableWireBytes(props) > static_cast<size_t>(config_.limits.maxTableBytes)) return JoinErrorCode::InvalidOptions;
    if (TableWireBytes(props.Select(msg.options.lobbyKeys)) > static_cast<size_t>(config_.limits.maxListedBytes)) {
      return JoinErrorCode::InvalidOptions;
    }
    if (peer.liveRoomsCreated >= config_.limits.maxRoomsPerClient) return JoinErrorCode::TooManyRooms;
    return JoinErrorCode::Ok;
  }
  if (msg.mode == JoinMode::Create) return JoinErrorCode::RoomExists;
  if (!room->options.isOpen) return JoinErrorCode::RoomClosed;
  if (IsFull(*room)) return JoinErrorCode::RoomFull;
  return JoinErrorCode::Ok;
}

void ServerCore::Handle(ServerPeer& peer, const JoinRoomMsg& msg) {
  if (RedirectJoin(peer, msg)) return;
  if (AskDirectory(peer, msg)) return;
  JoinHere(peer, msg);
}

void ServerCore::JoinHere(ServerPeer& peer, const JoinRoomMsg& msg) {
  const bool cleanName = !msg.roomName.empty() && IsCleanName(msg.roomName, WireLimits::kMaxNameBytes);
  ServerRoom* room = cleanName ? FindRoom(peer.LobbyKey(), msg.roomName) : nullptr;
  const bool creating = room == nullptr;
  const JoinErrorCode code = cleanName ? CheckJoin(peer, msg, room) : JoinErrorCode::InvalidOptions;
  if (code != JoinErrorCode::Ok) {
    const std::string message = std::string(ToString(code)) + ": room \"" + msg.roomName + "\"" +
                                (cleanName ? "" : " (empty, control characters or bad UTF-8)");
    ++stats_.refusals;
    ++stats_.refusalsByReason[ToString(code)];
    LogRefusal(peer, "room-server: refused " + Describe(peer) + " request=JoinRoom reason=" + ToString(code) +
                         " room=\"" + EscapeForLog(msg.roomName) + "\"");
    // A create refused because the name is taken is still a failed create.
    const bool wasCreate = creating || msg.mode == JoinMode::Create;
    return Send(peer.id, JoinFailedMsg{msg.mode, wasCreate, code, message});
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
  engine::Log::Info("room-server: room-created room=\"" + EscapeForLog(room->name) +
                    "\" lobby=" + EscapeForLog(room->lobbyKey) +
                    " maxPlayers=" + std::to_string(room->options.maxPlayers) + " by " + Describe(peer));
  Lobby& lobby = lobbies_[room->lobbyKey];
  lobby.rooms.push_back(std::move(room));
  lobby.Touch();
  return *lobby.rooms.back();
}

void ServerCore::AddMember(ServerPeer& peer, ServerRoom& room, bool created) {
  RoomMember member;
  member.actorNumber = room.nextActor++;
  member.peer = peer.id;
  member.nickname = peer.nickname;
  member.resumeToken = TokenPrefix() + NewResumeToken();
  seats_[member.resumeToken] = {room.lobbyKey, room.name};
  room.members.push_back(member);
  if (room.masterActor == 0) room.masterActor = member.actorNumber;
  peer.roomName = room.name;
  peer.room = &room;
  peer.actorNumber = member.actorNumber;
  peer.listParts.reset();  // the rest of a room list is of no use in a room
  peer.listStale = false;
  SendRoomTo(peer, room, room.members.back(), created, false);
  SendToRoom(room, MemberJoinedMsg{{member.actorNumber, member.nickname, {}}}, member.actorNumber);
  engine::Log::Info("room-server: join " + Describe(peer) + " members=" + std::to_string(room.members.size()) +
                    " master=" + std::to_string(room.masterActor));
  lobbies_[room.lobbyKey].Touch();
}

// The room as it is now, then its history: members beyond what one JoinedRoom
// holds follow in RoomMembers messages, then the cached events in order.
void ServerCore::SendRoomTo(ServerPeer& peer, ServerRoom& room, RoomMember& member, bool created, bool resumed) {
  JoinedRoomMsg joined;
  joined.roomName = room.name;
  joined.created = created;
  joined.options = room.options;
  joined.localActor = member.actorNumber;
  joined.masterActor = room.masterActor;
  joined.roomEpochServerMicros = room.epochMicros;
  joined.serverTimeMicros = now();
  joined.resumed = resumed;
  joined.resumeToken = member.resumeToken;
  joined.cachedEvents = static_cast<int32_t>(room.cache.size());
  std::vector<RoomMembersMsg> rest;
  size_t budget = WireLimits::kMaxPacketBytes - Encode(joined).size();
  std::vector<MemberInfo>* into = &joined.members;
  for (const auto& m : room.members) {
    MemberInfo info{m.actorNumber, m.nickname, m.properties};
    const size_t bytes = MemberWireBytes(info);
    if (bytes > budget || into->size() >= WireLimits::kMaxMembers) {
      rest.emplace_back();
      into = &rest.back().members;
      budget = WireLimits::kMaxPacketBytes - Encode(RoomMembersMsg{}).size();
    }
    into->push_back(std::move(info));
    budget -= bytes;
  }
  joined.moreMembers = 0;
  for (const auto& part : rest) joined.moreMembers += static_cast<uint16_t>(part.members.size());
  Send(peer.id, joined);
  peer.backlog.clear();
  peer.backlogLiveBytes = 0;
  for (const auto& part : rest) peer.backlog.push_back(Encode(part));
  for (const CachedEvent& cached : room.cache) {
    std::visit([&](const auto& event) { peer.backlog.push_back(Encode(event)); }, cached.event);
  }
  member.catchingUp = !peer.backlog.empty();
  PumpBacklog(peer);
}

// What waits for the peer at once is kept within a quarter of the send-queue
// bound, however long the room's history: a joiner over a slow link takes it in
// at the link's pace and is never dropped as a slow reader for the replay alone.
void ServerCore::PumpBacklog(ServerPeer& peer) {
  if (peer.backlog.empty()) return;
  const size_t busy = static_cast<size_t>(config_.limits.maxSendQueueBytes) / 4;
  size_t pending = transport_.PendingBytes(peer.id);
  while (!peer.backlog.empty() && pending <= busy) {
    pending += peer.backlog.front().size();
    ++stats_.messagesSent;
    transport_.Send(peer.id, peer.backlog.front(), Delivery::Reliable);
    peer.backlog.pop_front();
  }
  if (!peer.backlog.empty()) return;
  peer.backlogLiveBytes = 0;
  if (peer.room == nullptr) return;
  if (RoomMember* member = peer.room->FindMember(peer.actorNumber)) member->catchingUp = false;
}

// A room's reliable message to a member still taking in its replay goes behind
// the replay; more than the send queue may hold means the member cannot keep up.
void ServerCore::QueueBehindReplay(PeerId id, const std::vector<uint8_t>& bytes) {
  auto it = peers_.find(id);
  if (it == peers_.end() || it->second.dropped) return;
  ServerPeer& peer = it->second;
  peer.backlog.push_back(bytes);
  peer.backlogLiveBytes += bytes.size();
  if (peer.backlogLiveBytes > static_cast<size_t>(config_.limits.maxSendQueueBytes)) {
    DropPeer(peer, Reason::SlowReader, std::to_string(peer.backlogLiveBytes) + " bytes waiting behind the replay");
  }
}

void ServerCore::Handle(ServerPeer& peer, const LeaveRoomMsg&) {
  if (!peer.inRoom()) return Refuse(peer, MessageType::LeaveRoom, Reason::NotInRoom, "not in a room");
  RemoveMember(peer, "left");
  Send(peer.id, LeftRoomMsg{});
  SendLobbyState(peer);
}

void ServerCore::RemoveMemberCache(ServerRoom& room, int32_t actor) {
  EraseCached(room, [&](const CachedEvent& e) { return e.senderActor == actor; });
  std::erase_if(room.viewOwners, [&](const auto& entry) { return entry.second == actor; });
}

void ServerCore::RemoveMember(ServerPeer& peer, const std::string& why) {
  ServerRoom* room = RoomOf(peer);
  const int32_t actor = peer.actorNumber;
  peer.backlog.clear();  // the rest of the replay is of no use out of the room
  peer.backlogLiveBytes = 0;
  peer.roomName.clear();
  peer.room = nullptr;
  peer.actorNumber = 0;
  if (room != nullptr) RemoveActor(*room, actor, why);
}

void ServerCore::RemoveActor(ServerRoom& room, int32_t actor, const std::string& why) {
  if (RoomMember* member = room.FindMember(actor)) seats_.erase(member->resumeToken);
  if (room.options.cleanupCacheOnLeave) RemoveMemberCache(room, actor);
  std::erase_if(room.members, [&](const RoomMember& m) { return m.actorNumber == actor; });
  engine::Log::Info("room-server: leave room=\"" + EscapeForLog(room.name) + "\" actor=" + std::to_string(actor) +
                    " why=\"" + EscapeForLog(why) + "\"");
  lobbies_[room.lobbyKey].Touch();
  if (room.members.empty()) return CloseRoom(room);
  if (room.masterActor == actor) {
    room.masterActor = room.members.front().actorNumber;
    PickPresentMaster(room, "previous master left");
  }
  SendToRoom(room, MemberLeftMsg{actor, room.masterActor}, 0);
}

// The master role goes to the first member whose link is up, if there is one.
void ServerCore::PickPresentMaster(ServerRoom& room, const std::string& why) {
  const RoomMember* master = room.FindMember(room.masterActor);
  if (master != nullptr && !master->isHeld()) {
    engine::Log::Info("room-server: master room=\"" + EscapeForLog(room.name) +
                      "\" actor=" + std::to_string(room.masterActor) + " why=\"" + why + "\"");
    return;
  }
  for (const auto& m : room.members) {
    if (m.isHeld()) continue;
    room.masterActor = m.actorNumber;
    engine::Log::Info("room-server: master room=\"" + EscapeForLog(room.name) +
                      "\" actor=" + std::to_string(m.actorNumber) + " why=\"" + why + "\"");
    return;
  }
}

// The member keeps its seat, actor number, properties and objects; the room
// carries on without it until it comes back or the hold runs out.
void ServerCore::HoldSeat(ServerPeer& peer) {
  ServerRoom* room = RoomOf(peer);
  RoomMember* member = room != nullptr ? room->FindMember(peer.actorNumber) : nullptr;
  if (member == nullptr) return;
  member->peer = 0;
  member->heldSinceMicros = now();
  member->catchingUp = false;  // a resume sends the replay afresh
  peer.backlog.clear();
  peer.backlogLiveBytes = 0;
  engine::Log::Info("room-server: hold " + Describe(peer) + " seconds=" + FormatSeconds(config_.seatHoldSeconds));
  peer.roomName.clear();
  peer.room = nullptr;
  peer.actorNumber = 0;
  if (room->masterActor == member->actorNumber) {
    PickPresentMaster(*room, "master's link lost");
    if (room->masterActor != member->actorNumber) SendToRoom(*room, MasterChangedMsg{room->masterActor}, 0);
  }
}

void ServerCore::ReleaseExpiredSeats() {
  const int64_t hold = static_cast<int64_t>(config_.seatHoldSeconds * 1e6);
  std::vector<std::pair<ServerRoom*, int32_t>> expired;
  for (auto& [key, lobby] : lobbies_) {
    for (auto& room : lobby.rooms) {
      for (const auto& m : room->members) {
        if (m.isHeld() && now() - m.heldSinceMicros > hold) expired.emplace_back(room.get(), m.actorNumber);
      }
    }
  }
  for (auto& [room, actor] : expired) RemoveActor(*room, actor, "seat hold ran out");
}

// Returns the peer to the seat of token and gives the seat a new token; a member
// the server still thinks connected (its old link has not timed out yet) is taken
// over from that link, which only the seat's latest token can do.
bool ServerCore::Resume(ServerPeer& peer, const std::string& token) {
  auto seat = seats_.find(token);
  if (seat == seats_.end() || seat->second.first != peer.LobbyKey()) return false;
  ServerRoom* room = FindRoom(seat->second.first, seat->second.second);
  if (room == nullptr) return false;
  RoomMember* member = nullptr;
  for (auto& m : room->members) {
    if (SameToken(m.resumeToken, token)) member = &m;
  }
  if (member == nullptr) return false;
  if (!member->isHeld()) {
    auto old = peers_.find(member->peer);
    if (old != peers_.end() && old->first != peer.id) {
      old->second.roomName.clear();
      old->second.room = nullptr;
      old->second.actorNumber = 0;
      engine::Log::Info("room-server: drop " + Describe(old->second) + " reason=Replaced detail=\"resumed elsewhere\"");
      old->second.welcomed = false;
      old->second.dropped = true;
      anyDropped_ = true;
      transport_.Disconnect(old->first);
    }
  }
  // A token returns to the seat once: the JoinedRoom that follows carries the
  // next one, and the used one is refused from now on, so a token seen on its
  // way (or kept by a copy of the client) can never take the seat back.
  seats_.erase(seat);
  member->resumeToken = TokenPrefix() + NewResumeToken();
  seats_[member->resumeToken] = {room->lobbyKey, room->name};
  member->peer = peer.id;
  member->heldSinceMicros = -1;
  peer.roomName = room->name;
  peer.room = room;
  peer.actorNumber = member->actorNumber;
  engine::Log::Info("room-server: resume " + Describe(peer) + " members=" + std::to_string(room->members.size()));
  return true;
}

void ServerCore::CloseRoom(ServerRoom& room) {
  engine::Log::Info("room-server: room-closed room=\"" + EscapeForLog(room.name) +
                    "\" lobby=" + EscapeForLog(room.lobbyKey));
  for (const auto& m : room.members) seats_.erase(m.resumeToken);
  auto creator = peers_.find(room.creator);
  if (creator != peers_.end()) --creator->second.liveRoomsCreated;
  Lobby& lobby = lobbies_[room.lobbyKey];
  ReleaseName(room);
  std::erase_if(lobby.rooms, [&](const auto& r) { return r.get() == &room; });
  lobby.Touch();
}

void ServerCore::Handle(ServerPeer& peer, const SetMasterMsg& msg) {
  ServerRoom* room = RoomForRequest(peer, MessageType::SetMaster);
  if (room == nullptr) return;
  if (room->masterActor != peer.actorNumber) {
    return Refuse(peer, MessageType::SetMaster, Reason::NotMaster, "only the master hands the role over");
  }
  const RoomMember* next = room->FindMember(msg.actorNumber);
  if (next == nullptr || next->isHeld()) {
    return Refuse(peer, MessageType::SetMaster, Reason::UnknownMember,
                  "actor " + std::to_string(msg.actorNumber) + (next != nullptr ? " is away" : ""));
  }
  room->masterActor = msg.actorNumber;
  engine::Log::Info("room-server: master room=\"" + EscapeForLog(room->name) +
                    "\" actor=" + std::to_string(msg.actorNumber) + " why=\"handed over\"");
  SendToRoom(*room, MasterChangedMsg{msg.actorNumber}, 0);
}

}  // namespace net
