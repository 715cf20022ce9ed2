// ServerCore: the parts of a server of several shards. A room lives on the shard
// its name hashes to, so two clients creating the same name meet on one shard
// (one thread) and end up in one room without any reservation between shards; a
// client that asks another shard for it is sent there with a Redirect. Each shard
// shares its room list with the others through the exchange, so the lobby of any
// shard lists the rooms of all of them.
#include <charconv>

#include "net/server/ServerCore.h"
#include "net/server/ShardExchange.h"

namespace net {
namespace {

// Room lists are shared at most this often: lobby clients hear of changes at most
// once per lobbyUpdateIntervalSeconds anyway, and the share costs a copy of the list.
constexpr int64_t kShareIntervalMicros = 250000;

// The shard a resume token was issued by ("<shard>.<secret>"), or -1.
int ShardOfToken(const std::string& token) {
  const size_t dot = token.find('.');
  if (dot == std::string::npos || dot == 0) return -1;
  int shard = -1;
  const auto [end, error] = std::from_chars(token.data(), token.data() + dot, shard);
  return error == std::errc() && end == token.data() + dot ? shard : -1;
}

}  // namespace

std::string ServerCore::TokenPrefix() const {
  return shard_.count() > 1 ? std::to_string(shard_.index) + "." : std::string();
}

bool ServerCore::RedirectJoin(ServerPeer& peer, const JoinRoomMsg& msg) {
  if (shard_.count() <= 1 || peer.inRoom()) return false;
  if (msg.roomName.empty() || !IsCleanName(msg.roomName, WireLimits::kMaxNameBytes)) return false;
  const int target = ShardOfRoom(msg.roomName, shard_.count());
  if (target == shard_.index) return false;
  engine::Log::Info("room-server: redirect " + Describe(peer) + " room=\"" + EscapeForLog(msg.roomName) +
                    "\" shard=" + std::to_string(target));
  Send(peer.id,
       RedirectMsg{static_cast<uint8_t>(target), static_cast<uint16_t>(shard_.ports[target]), msg.roomName, ""});
  return true;
}

// A token of another shard of this server is sent back there; one of no shard
// that exists here (a restart with fewer shards) finds no seat on this one.
bool ServerCore::RedirectResume(ServerPeer& peer, const std::string& token) {
  if (shard_.count() <= 1) return false;
  const int target = ShardOfToken(token);
  if (target < 0 || target >= shard_.count() || target == shard_.index) return false;
  engine::Log::Info("room-server: redirect " + Describe(peer) + " resuming shard=" + std::to_string(target));
  Send(peer.id, RedirectMsg{static_cast<uint8_t>(target), static_cast<uint16_t>(shard_.ports[target]), "", ""});
  return true;
}

// Takes in the other shards' latest lists (the lobbies they touch are pushed
// afresh) and shares this shard's own when its rooms or clients changed.
void ServerCore::ExchangeRoomLists() {
  TakeRegionRooms();
  const bool shards = shard_.count() > 1 && shard_.exchange != nullptr;
  if (!shards && shard_.directory == nullptr) return;
  for (auto& list :
       shards ? shard_.exchange->Take(shard_.index) : std::vector<std::shared_ptr<const ShardRoomList>>{}) {
    if (list->shard < 0 || list->shard >= shard_.count() || list->shard == shard_.index) continue;
    auto& slot = otherShards_[static_cast<size_t>(list->shard)];
    if (slot) {
      for (const auto& [key, lobby] : slot->lobbies) lobbies_[key].TouchFromShards();
    }
    for (const auto& [key, lobby] : list->lobbies) lobbies_[key].TouchFromShards();
    // A player count of another version changed: every lobby shows it.
    if (!slot || slot->playersByVersion != list->playersByVersion) {
      for (auto& [key, lobby] : lobbies_) lobby.TouchFromShards();
    }
    slot = std::move(list);
  }
  uint64_t changes = 0;
  for (const auto& [key, lobby] : lobbies_) changes += lobby.localChanges;
  if (changes == sharedChanges_) return;
  if (lastShareMicros_ >= 0 && now() - lastShareMicros_ < kShareIntervalMicros) return;
  sharedChanges_ = changes;
  lastShareMicros_ = now();
  auto list = BuildShardRoomList();
  if (shards) shard_.exchange->Post(list);
  if (shard_.directory != nullptr) shard_.directory->Publish(list);
}

std::shared_ptr<const ShardRoomList> ServerCore::BuildShardRoomList() const {
  auto list = std::make_shared<ShardRoomList>();
  list->shard = shard_.index;
  for (const auto& [key, lobby] : lobbies_) {
    if (lobby.rooms.empty()) continue;
    ShardRoomList::Lobby& out = list->lobbies[key];
    out.roomCount = static_cast<int>(lobby.rooms.size());
    for (const auto& room : lobby.rooms) {
      out.names.push_back(room->name);
      if (!room->options.isVisible) continue;
      ListedRoom listed;
      listed.info.name = room->name;
      listed.info.maxPlayers = room->options.maxPlayers;
      listed.info.playerCount = static_cast<uint8_t>(room->members.size());
      listed.info.isOpen = room->options.isOpen;
      listed.info.lobbyProperties = room->options.customProperties.Select(room->options.lobbyKeys);
      listed.lobbyKeys = room->options.lobbyKeys;
      listed.isFull = IsFull(*room);
      out.rooms.push_back(std::move(listed));
    }
  }
  for (const auto& [id, peer] : peers_) {
    if (peer.welcomed && !peer.dropped) ++list->playersByVersion[peer.appVersion];
  }
  return list;
}

int ServerCore::OtherShardsPlayers(const std::string& appVersion) const {
  int players = 0;
  for (const auto& list : otherShards_) {
    if (!list) continue;
    auto it = list->playersByVersion.find(appVersion);
    if (it != list->playersByVersion.end()) players += it->second;
  }
  return players;
}

const ShardRoomList::Lobby* ServerCore::OtherShardLobby(int shard, const std::string& lobbyKey) const {
  const auto& list = otherShards_[static_cast<size_t>(shard)];
  if (!list) return nullptr;
  auto it = list->lobbies.find(lobbyKey);
  return it != list->lobbies.end() ? &it->second : nullptr;
}

}  // namespace net
