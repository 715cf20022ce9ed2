// The room browser's rules.
#include "lobby/RoomListRules.h"

#include "rules/MatchKeys.h"

namespace RoomListRules {

namespace {
constexpr int kMostFreePlacesListed = 15;
}  // namespace

std::vector<net::RoomInfo> OrderRoomList(const std::vector<net::RoomInfo>& rooms, int maxPlayersAllowed) {
  std::vector<net::RoomInfo> ordered;
  const auto listed = [&](const net::RoomInfo& room) { return room.maxPlayers <= maxPlayersAllowed; };
  for (int free = 1; free <= kMostFreePlacesListed; ++free) {
    for (const net::RoomInfo& room : rooms) {
      if (listed(room) && room.maxPlayers - room.playerCount == free) ordered.push_back(room);
    }
  }
  for (const net::RoomInfo& room : rooms) {
    if (listed(room) && room.playerCount == room.maxPlayers) ordered.push_back(room);
  }
  return ordered;
}

std::string RestrictionLabel(const net::PropertyTable& lobbyProperties) {
  const auto on = [&](const char* key) { return lobbyProperties.GetBool(key).value_or(false); };
  if (on(keys::kRpgOnly)) return "RPG ONLY";
  if (on(keys::kSniperOnly)) return "SNIPER ONLY";
  if (on(keys::kPistolOnly)) return "PISTOL ONLY";
  if (on(keys::kIsArms)) return "ARMS RACE";
  return "NORMAL";
}

std::vector<int> QuickPlayCandidates(const std::vector<net::RoomInfo>& rooms) {
  std::vector<int> candidates;
  for (size_t i = 0; i < rooms.size(); ++i) {
    if (rooms[i].playerCount < rooms[i].maxPlayers) candidates.push_back(static_cast<int>(i));
  }
  return candidates;
}

}  // namespace RoomListRules
