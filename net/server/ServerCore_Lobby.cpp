// ServerCore: hello, pings, nicknames and the lobbies' room lists.
#include <algorithm>

#include "net/server/ServerCore.h"

namespace net {

void ServerCore::Handle(ServerPeer& peer, const HelloMsg& msg) {
  if (peer.welcomed) return Refuse(peer, MessageType::Hello, Reason::MalformedMessage, "second Hello");
  const auto& regions = config_.regions;
  if (msg.appVersion.empty()) return DropPeer(peer, Reason::NotWelcome, "empty application version");
  if (!IsCleanName(msg.appVersion, WireLimits::kMaxNameBytes) || !IsCleanName(msg.region, WireLimits::kMaxNameBytes)) {
    return DropPeer(peer, Reason::InvalidName, "application version or region with control characters or bad UTF-8");
  }
  if (!IsCleanName(msg.nickname, WireLimits::kMaxNameBytes)) {
    return DropPeer(peer, Reason::InvalidName, "nickname with control characters or bad UTF-8");
  }
  // No region asked: the server's first served region, so a client that only knows
  // the server's address (a bot, a scripted player) plays where the lobby looks.
  const std::string region = msg.region.empty() && !regions.empty() ? regions.front() : msg.region;
  if (std::find(regions.begin(), regions.end(), region) == regions.end()) {
    return DropPeer(peer, Reason::NotWelcome, "region \"" + region + "\" not served");
  }
  peer.welcomed = true;
  peer.appVersion = msg.appVersion;
  peer.region = region;
  peer.nickname = msg.nickname;
  engine::Log::Info("room-server: connect " + Describe(peer) + " version=" + EscapeForLog(peer.appVersion) +
                    " region=" + EscapeForLog(peer.region) + (msg.resumeToken.empty() ? "" : " resuming"));
  MarkVersionDirty(peer.appVersion);
  if (msg.resumeToken.empty()) {
    Send(peer.id, WelcomeMsg{msg.clientTimeMicros, now(), ResumeOutcome::NotAsked});
    return SendLobbyState(peer);
  }
  if (RedirectResume(peer, msg.resumeToken)) return;
  const bool resumed = Resume(peer, msg.resumeToken);
  Send(peer.id, WelcomeMsg{msg.clientTimeMicros, now(), resumed ? ResumeOutcome::Resumed : ResumeOutcome::SeatGone});
  if (resumed) {
    ServerRoom* room = RoomOf(peer);
    SendRoomTo(peer, *room, *room->FindMember(peer.actorNumber), false, true);
  } else {
    SendLobbyState(peer);
  }
}

void ServerCore::Handle(ServerPeer& peer, const PingMsg& msg) { Send(peer.id, PongMsg{msg.clientTimeMicros, now()}); }

// Accepted before Hello, so it must not rely on anything Hello sets.
void ServerCore::Handle(ServerPeer& peer, const RegionPingMsg& msg) {
  Send(peer.id, RegionPongMsg{msg.clientTimeMicros});
}

void ServerCore::Handle(ServerPeer& peer, const SetNicknameMsg& msg) {
  if (!IsCleanName(msg.nickname, WireLimits::kMaxNameBytes)) {
    return Refuse(peer, MessageType::SetNickname, Reason::InvalidName, "nickname with control characters or bad UTF-8");
  }
  peer.nickname = msg.nickname;
  ServerRoom* room = RoomOf(peer);
  if (room == nullptr) return;
  // The member entry holds its own copy of the nickname, apart from the peer's.
  if (RoomMember* member = room->FindMember(peer.actorNumber)) member->nickname = msg.nickname;
  // Actor 0 excludes nobody, so the sender gets its own change back as confirmation.
  SendToRoom(*room, NicknameChangedMsg{peer.actorNumber, msg.nickname}, 0);
}

void ServerCore::Handle(ServerPeer& peer, const SetLobbyFilterMsg& msg) {
  peer.lobbyMatch = msg.match;
  peer.joinableOnly = msg.joinableOnly;
  // Inside a room the filter is only stored; it takes effect when the next list is built.
  if (!peer.inRoom()) SendLobbyState(peer);
}

namespace {

// A room's list entry against the peer's filter; lobbyProperties hold the room's
// values of its lobby-listed keys.
bool Matches(const RoomInfo& info, const std::vector<std::string>& lobbyKeys, bool isFull, const ServerPeer& peer) {
  if (peer.joinableOnly && (!info.isOpen || isFull)) return false;
  for (const auto& [key, value] : peer.lobbyMatch.entries()) {
    // A key the room does not list fails the match, even when the filter asks for null. A listed
    // key without a value does match null: a filter of mode=null passes a room that lists mode but
    // never set it.
    if (std::find(lobbyKeys.begin(), lobbyKeys.end(), key) == lobbyKeys.end()) return false;
    const Value* actual = info.lobbyProperties.Find(key);
    if (actual == nullptr ? !value.isNull() : !(*actual == value)) return false;
  }
  return true;
}

}  // namespace

// The list goes in parts that each fit one message; the listed values of a room
// are bounded at write time, so every room fits a part.
// The rooms of every shard, in shard order; on a single shard only its own; then
// those of the region's other nodes when there is a directory.
std::vector<LobbyStateMsg> ServerCore::BuildLobbyState(const ServerPeer& peer) {
  LobbyStateMsg head;
  for (const auto& [id, other] : peers_) {
    if (other.welcomed && !other.dropped && other.appVersion == peer.appVersion) ++head.playerCount;
  }
  head.playerCount += OtherShardsPlayers(peer.appVersion) + RegionPlayers(peer.appVersion);
  const std::string lobbyKey = peer.LobbyKey();
  Lobby& lobby = lobbies_[lobbyKey];
  head.roomCount = static_cast<int32_t>(lobby.rooms.size());
  for (int shard = 0; shard < shard_.count(); ++shard) {
    if (const ShardRoomList::Lobby* other = shard != shard_.index ? OtherShardLobby(shard, lobbyKey) : nullptr) {
      head.roomCount += other->roomCount;
    }
  }
  if (region_) {
    for (const auto& node : region_->nodes) {
      auto it = node->lobbies.find(lobbyKey);
      if (it != node->lobbies.end()) head.roomCount += it->second.roomCount;
    }
  }
  const size_t headBytes = Encode(head).size();
  const size_t budget = WireLimits::kMaxPacketBytes - headBytes;
  std::vector<LobbyStateMsg> parts{head};
  size_t partBytes = 0;
  auto list = [&](RoomInfo info, const std::vector<std::string>& lobbyKeys, bool isFull) {
    if (!Matches(info, lobbyKeys, isFull, peer)) return;
    WireWriter w;
    info.Fields(w);
    const size_t bytes = w.raw().size();
    if (partBytes + bytes > budget || parts.back().rooms.size() >= WireLimits::kMaxRoomsListed) {
      parts.push_back(head);
      partBytes = 0;
    }
    parts.back().rooms.push_back(std::move(info));
    partBytes += bytes;
  };
  for (int shard = 0; shard < shard_.count(); ++shard) {
    if (shard != shard_.index) {
      if (const ShardRoomList::Lobby* other = OtherShardLobby(shard, lobbyKey)) {
        for (const ListedRoom& room : other->rooms) list(room.info, room.lobbyKeys, room.isFull);
      }
      continue;
    }
    for (const auto& room : lobby.rooms) {
      if (!room->options.isVisible) continue;
      RoomInfo info;
      info.name = room->name;
      info.maxPlayers = room->options.maxPlayers;
      info.playerCount = static_cast<uint8_t>(room->members.size());
      info.isOpen = room->options.isOpen;
      info.lobbyProperties = room->options.customProperties.Select(room->options.lobbyKeys);
      list(std::move(info), room->options.lobbyKeys, IsFull(*room));
    }
  }
  // The region's other nodes after this node's own shards, node by node.
  if (region_) {
    for (const auto& node : region_->nodes) {
      auto it = node->lobbies.find(lobbyKey);
      if (it == node->lobbies.end()) continue;
      for (const ListedRoom& room : it->second.rooms) list(room.info, room.lobbyKeys, room.isFull);
    }
  }
  for (size_t i = 0; i < parts.size(); ++i) {
    parts[i].part = static_cast<uint16_t>(i);
    parts[i].partCount = static_cast<uint16_t>(parts.size());
  }
  return parts;
}

// A peer without a filter shares the lobby's encoded list. Unless current is
// asked for (a lobby push), a list encoded within the last lobby interval is
// reused even when the rooms changed since: while rooms are made on every shard
// all the time, each new lobby client was given a list of its own generation,
// all the rooms of all the shards, and the clients passing through the first
// shard's lobby on their way to a room of another held hundreds of them at once.
// The lobby is dirty then, so the next push brings the client up to date.
void ServerCore::SendLobbyState(ServerPeer& peer, bool current) {
  if (peer.listParts) {  // one is on its way: a fresh one follows it
    peer.listStale = true;
    return;
  }
  Lobby& lobby = lobbies_[peer.LobbyKey()];
  const bool filtered = !peer.lobbyMatch.empty() || peer.joinableOnly;
  const int64_t interval = static_cast<int64_t>(config_.lobbyUpdateIntervalSeconds * 1e6);
  const bool recent = !current && lobby.encoded && now() - lobby.encodedMicros < interval;
  if (filtered || !lobby.encoded || (lobby.encodedGeneration != lobby.generation && !recent)) {
    auto built = std::make_shared<EncodedRoomList>();
    for (const LobbyStateMsg& part : BuildLobbyState(peer)) built->push_back(Encode(part));
    peer.listParts = built;
    if (!filtered) {
      lobby.encoded = built;
      lobby.encodedGeneration = lobby.generation;
      lobby.encodedMicros = now();
    }
  } else {
    peer.listParts = lobby.encoded;
  }
  peer.nextListPart = 0;
  PumpRoomList(peer);
}

// A lobby's encoded list is let go once it is older than an interval: a list is
// all the rooms of every shard, and each shard would keep one for each lobby.
// Peers still being sent it keep it until they are through.
void ServerCore::ReleaseOldRoomLists() {
  const int64_t interval = static_cast<int64_t>(config_.lobbyUpdateIntervalSeconds * 1e6);
  for (auto& [key, lobby] : lobbies_) {
    if (lobby.encoded && now() - lobby.encodedMicros >= interval) lobby.encoded.reset();
  }
}

// Sends parts until more than a quarter of the allowed send queue is waiting, then returns with
// its place kept; CheckDeadlines calls it again each tick. With a limit of 400000 bytes it pauses
// above 100000, so a long list alone does not push a peer towards the SlowReader drop.
void ServerCore::PumpRoomList(ServerPeer& peer) {
  const size_t busy = static_cast<size_t>(config_.limits.maxSendQueueBytes) / 4;
  while (peer.listParts && peer.nextListPart < peer.listParts->size()) {
    if (transport_.PendingBytes(peer.id) > busy) return;
    // Counted here because already encoded parts bypass the Send template.
    ++stats_.messagesSent;
    transport_.Send(peer.id, (*peer.listParts)[peer.nextListPart++], Delivery::Reliable);
  }
  // Must be cleared before SendLobbyState below, which would otherwise take the list as still on
  // its way and only mark it stale again.
  peer.listParts.reset();
  // A peer that has entered a room meanwhile gets no fresh list; the mark is just cleared.
  if (peer.listStale && !peer.inRoom()) {
    peer.listStale = false;
    SendLobbyState(peer);
  }
  peer.listStale = false;
}

void ServerCore::MarkVersionDirty(const std::string& appVersion) {
  // The slash keeps version 1.1 from matching the lobbies of 1.10.
  const std::string prefix = appVersion + "/";
  for (auto& [key, lobby] : lobbies_) {
    if (key.starts_with(prefix)) lobby.Touch();
  }
}

// Lobby clients hear about changes at most once per interval; force skips the
// wait. A client still taking in an earlier list gets the fresh one after it.
void ServerCore::PushLobbies(bool force) {
  const int64_t interval = static_cast<int64_t>(config_.lobbyUpdateIntervalSeconds * 1e6);
  for (auto& [key, lobby] : lobbies_) {
    if (!lobby.dirty) continue;
    if (!force && lobby.lastPushMicros >= 0 && now() - lobby.lastPushMicros < interval) continue;
    lobby.dirty = false;
    lobby.lastPushMicros = now();
    for (auto& [id, peer] : peers_) {
      if (peer.welcomed && !peer.dropped && !peer.inRoom() && peer.LobbyKey() == key) SendLobbyState(peer, true);
    }
  }
}

}  // namespace net
