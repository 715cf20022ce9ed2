// The lobby's pure rules.
#include "rules/LobbyRules.h"

#include <algorithm>
#include <array>

#include "rules/MatchKeys.h"

namespace LobbyRules {

namespace {
constexpr int kMostFreePlacesListed = 15;
constexpr int kLockedPolitician = 1;
constexpr std::array<const char*, kRegionButtonCount> kRegionCodes = {nullptr, "asia", "au", "cae", "eu", "in",
                                                                      "jp",    "kr",   "sa", "us",  "usw"};

std::string Number(engine::Random& random) { return std::to_string(random.Range(11111, 99999)); }
}  // namespace

std::string GuestName(engine::Random& random) { return "Guest " + Number(random); }

std::string ProposedRoomName(const std::vector<std::string>& stockNames, engine::Random& random) {
  const std::string stock = stockNames.empty()
                                ? "Room"
                                : stockNames[static_cast<size_t>(random.Range(0, static_cast<int>(stockNames.size())))];
  return stock + " " + Number(random);
}

int RestoredIndex(std::optional<int> stored, int count) {
  if (!stored || *stored < 0 || *stored >= count) return 0;
  return *stored;
}

engine::Resolution MenuResolution(int deviceWidth, int deviceHeight) {
  if (deviceWidth == deviceHeight) return {1000, 1000};
  const float w = static_cast<float>(deviceWidth);
  const float h = static_cast<float>(deviceHeight);
  if (deviceWidth > deviceHeight) return {1000, static_cast<int>(h / w * 1000.0f)};
  return {static_cast<int>(w / h * 1000.0f), 1000};
}

std::optional<std::string> RegionCode(int regionButton) {
  if (regionButton < 1 || regionButton >= kRegionButtonCount) return std::nullopt;
  return kRegionCodes[static_cast<size_t>(regionButton)];
}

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

std::string StatusLine(int totalRooms, int totalPlayers, const std::string& regionCode) {
  return "ROOMS: " + std::to_string(totalRooms) + std::string(13, ' ') + "PLAYERS: " + std::to_string(totalPlayers) +
         std::string(19, ' ') + "REGION: " + regionCode;
}

std::vector<int> QuickPlayCandidates(const std::vector<net::RoomInfo>& rooms) {
  std::vector<int> candidates;
  for (size_t i = 0; i < rooms.size(); ++i) {
    if (rooms[i].playerCount < rooms[i].maxPlayers) candidates.push_back(static_cast<int>(i));
  }
  return candidates;
}

int Wrap(int index, int count) {
  if (count <= 0) return 0;
  if (index < 0) return count - 1;
  if (index >= count) return 0;
  return index;
}

int Clamp(int index, int count) { return count <= 0 ? 0 : std::clamp(index, 0, count - 1); }

std::vector<int> AvailablePoliticians(int previewCount, bool isCharUnlocked) {
  std::vector<int> available;
  for (int i = 0; i < previewCount; ++i) {
    if (i != kLockedPolitician || isCharUnlocked) available.push_back(i);
  }
  return available;
}

}  // namespace LobbyRules
