// ServerCore: hello, pings, nicknames and the lobbies' room lists.
#include <algorithm>

#include "net/server/ServerCore.h"

namespace net {

void ServerCore::Handle(ServerPeer& peer, const HelloMsg& msg) {
  if (peer.welcomed) return Refuse(peer, MessageType::Hello, Reason::MalformedMessage, "second Hello");
  const auto& regions = config_.regions;
  if (msg.appVersion.empty()) return DropPeer(peer, Reason::NotWelcome, "empty application version");
  if (std::find(regions.begin(), regions.end(), msg.region) == regions.end()) {
    return DropPeer(peer, Reason::NotWelcome, "region \"" + msg.region + "\" not served");
  }
  peer.welcomed = true;
  peer.appVersion = msg.appVersion;
  peer.region = msg.region;
  peer.nickname = msg.nickname;
  engine::Log::Info("room-server: connect " + Describe(peer) + " version=" + peer.appVersion +
                    " region=" + peer.region);
  Send(peer.id, WelcomeMsg{msg.clientTimeMicros, now()});
  MarkVersionDirty(peer.appVersion);
  SendLobbyState(peer);
}

void ServerCore::Handle(ServerPeer& peer, const PingMsg& msg) { Send(peer.id, PongMsg{msg.clientTimeMicros, now()}); }

void ServerCore::Handle(ServerPeer& peer, const RegionPingMsg& msg) {
  Send(peer.id, RegionPongMsg{msg.clientTimeMicros});
}

void ServerCore::Handle(ServerPeer& peer, const SetNicknameMsg& msg) {
  peer.nickname = msg.nickname;
  ServerRoom* room = RoomOf(peer);
  if (room == nullptr) return;
  if (RoomMember* member = room->FindMember(peer.actorNumber)) member->nickname = msg.nickname;
  SendToRoom(*room, NicknameChangedMsg{peer.actorNumber, msg.nickname}, 0);
}

LobbyStateMsg ServerCore::BuildLobbyState(const ServerPeer& peer) {
  LobbyStateMsg state;
  for (const auto& [id, other] : peers_) {
    if (other.welcomed && !other.dropped && other.appVersion == peer.appVersion) ++state.playerCount;
  }
  Lobby& lobby = lobbies_[peer.LobbyKey()];
  state.roomCount = static_cast<int32_t>(lobby.rooms.size());
  for (const auto& room : lobby.rooms) {
    if (!room->options.isVisible || state.rooms.size() >= WireLimits::kMaxRoomsListed) continue;
    RoomInfo info;
    info.name = room->name;
    info.maxPlayers = room->options.maxPlayers;
    info.playerCount = static_cast<uint8_t>(room->members.size());
    info.isOpen = room->options.isOpen;
    info.lobbyProperties = room->options.customProperties.Select(room->options.lobbyKeys);
    state.rooms.push_back(std::move(info));
  }
  return state;
}

void ServerCore::SendLobbyState(ServerPeer& peer) { Send(peer.id, BuildLobbyState(peer)); }

void ServerCore::MarkVersionDirty(const std::string& appVersion) {
  const std::string prefix = appVersion + "/";
  for (auto& [key, lobby] : lobbies_) {
    if (key.starts_with(prefix)) lobby.dirty = true;
  }
}

// Lobby clients hear about changes at most once per interval; force skips the wait.
void ServerCore::PushLobbies(bool force) {
  const int64_t interval = static_cast<int64_t>(config_.lobbyUpdateIntervalSeconds * 1e6);
  for (auto& [key, lobby] : lobbies_) {
    if (!lobby.dirty) continue;
    if (!force && lobby.lastPushMicros >= 0 && now() - lobby.lastPushMicros < interval) continue;
    lobby.dirty = false;
    lobby.lastPushMicros = now();
    for (auto& [id, peer] : peers_) {
      if (peer.welcomed && !peer.dropped && !peer.inRoom() && peer.LobbyKey() == key) SendLobbyState(peer);
    }
  }
}

}  // namespace net
