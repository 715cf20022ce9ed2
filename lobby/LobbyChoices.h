// The lobby's fixed choices: the version it connects with, the player limits each
// map offers, the round lengths and kill limits, the largest room it lists and the
// preference keys that remember the room-creation choices; the practice window's
// difficulties and bot count.
#pragma once

#include <array>
#include <vector>

namespace LobbyChoices {

inline constexpr const char* kNetworkVersion = "vantorqV1m";
inline constexpr int kMaxPlayersAllowed = 100;  // a room with a larger limit is not listed
// By map: City, Halloween, Island.
inline const std::vector<int> kPlayerLimitsCity = {2, 4, 6, 8, 10};
inline const std::vector<int> kPlayerLimitsHalloween = {2, 4, 6, 8, 10};
inline const std::vector<int> kPlayerLimitsIsland = {2, 4, 6, 8};
inline constexpr std::array<int, 2> kRoundDurations = {300, 300};  // seconds, by mode (GameMode::kAll)
inline constexpr std::array<int, 4> kKillLimits = {25, 50, 75, 100};

// The practice window's bot difficulties (as the bots take them) and its largest bot count.
inline constexpr std::array<const char*, 3> kPracticeDifficulties = {"easy", "normal", "hard"};
inline constexpr int kMaxPracticeBots = 9;

inline constexpr const char* kPlayerNamePrefsName = "PlayerName";
inline constexpr const char* kPlayerLimitPrefsName = "SelectedPlayerLimit";
inline constexpr const char* kGameModePrefsName = "SelectedGameMode";
inline constexpr const char* kSelectedMapPrefsName = "SelectedMap";

}  // namespace LobbyChoices
