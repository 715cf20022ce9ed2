// The lobby's pure rules.
#include "rules/LobbyRules.h"

#include <algorithm>
#include <array>

namespace LobbyRules {

namespace {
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

std::optional<std::string> RegionCode(int regionButton) {
  if (regionButton < 1 || regionButton >= kRegionButtonCount) return std::nullopt;
  return kRegionCodes[static_cast<size_t>(regionButton)];
}

std::string StatusLine(int totalRooms, int totalPlayers, const std::string& regionCode) {
  return "ROOMS: " + std::to_string(totalRooms) + std::string(13, ' ') + "PLAYERS: " + std::to_string(totalPlayers) +
         std::string(19, ' ') + "REGION: " + regionCode;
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
