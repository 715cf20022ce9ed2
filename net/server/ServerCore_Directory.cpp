// ServerCore: the region's other nodes, through the room directory they share.
// A join for a room this node does not hold waits for the directory's word on
// who holds it, without holding up the tick: a create claims the name, so two
// creators on two nodes end up on one; a room of another node is answered with a
// Redirect naming that node. While the directory cannot be reached the node
// serves the join itself, as a node alone would.
#include <algorithm>

#include "net/server/ServerCore.h"

namespace net {

bool ServerCore::AskDirectory(ServerPeer& peer, const JoinRoomMsg& msg) {
  if (shard_.directory == nullptr || peer.inRoom()) return false;
  if (msg.roomName.empty() || !IsCleanName(msg.roomName, WireLimits::kMaxNameBytes)) return false;
  if (FindRoom(peer.LobbyKey(), msg.roomName) != nullptr) return false;
  const uint64_t serial = ++nextClaimSerial_;
  pendingJoins_[peer.id] = {serial, peer.LobbyKey(), msg};
  shard_.directory->Claim({shard_.index, serial, peer.LobbyKey(), msg.roomName, msg.mode != JoinMode::Join});
  return true;
}

void ServerCore::TakeDirectoryAnswers() {
  if (shard_.directory == nullptr) return;
  for (const DirectoryAnswer& answer : shard_.directory->TakeAnswers(shard_.index)) {
    auto pending = std::find_if(pendingJoins_.begin(), pendingJoins_.end(),
                                [&](const auto& entry) { return entry.second.serial == answer.serial; });
    if (pending == pendingJoins_.end()) continue;  // the peer left, or asked again since
    const PeerId id = pending->first;
    const std::string lobbyKey = pending->second.lobbyKey;
    const JoinRoomMsg msg = std::move(pending->second.msg);
    pendingJoins_.erase(pending);
    auto found = peers_.find(id);  // a peer that goes takes its pending join along
    if (found == peers_.end()) continue;
    ServerPeer& peer = found->second;
    if (answer.owner == DirectoryAnswer::Owner::Elsewhere) {
      engine::Log::Info("room-server: redirect " + Describe(peer) + " room=\"" + EscapeForLog(msg.roomName) +
                        "\" node=" + EscapeForLog(answer.host) + ":" + std::to_string(answer.port));
      Send(id, RedirectMsg{0, static_cast<uint16_t>(answer.port), msg.roomName, answer.host});
      continue;
    }
    JoinHere(peer, msg);
    // A name claimed for a room that was not made after all (a refused create) is free again.
    if (answer.owner == DirectoryAnswer::Owner::Here && msg.mode != JoinMode::Join &&
        FindRoom(lobbyKey, msg.roomName) == nullptr) {
      shard_.directory->Release(shard_.index, lobbyKey, msg.roomName);
    }
  }
}

// The lobbies a node's rooms are in are pushed afresh when its rooms change.
void ServerCore::TakeRegionRooms() {
  if (shard_.directory == nullptr) return;
  auto latest = shard_.directory->region();
  if (latest == region_) return;
  const auto touch = [&](const std::shared_ptr<const RegionRooms>& region) {
    if (!region) return;
    for (const auto& node : region->nodes) {
      for (const auto& [key, lobby] : node->lobbies) lobbies_[key].TouchFromShards();
    }
  };
  touch(region_);
  touch(latest);
  // A player count of another node may have changed: every lobby shows it.
  for (auto& [key, lobby] : lobbies_) lobby.TouchFromShards();
  region_ = std::move(latest);
}

void ServerCore::ReleaseName(const ServerRoom& room) {
  if (shard_.directory != nullptr) shard_.directory->Release(shard_.index, room.lobbyKey, room.name);
}

int ServerCore::RegionPlayers(const std::string& appVersion) const {
  int players = 0;
  if (!region_) return players;
  for (const auto& node : region_->nodes) {
    auto it = node->playersByVersion.find(appVersion);
    if (it != node->playersByVersion.end()) players += it->second;
  }
  return players;
}

}  // namespace net
