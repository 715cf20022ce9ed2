// The game modes as the room's "GameMode" spells them: the one place that spelling
// lives. Everything else asks these helpers instead of comparing strings.
#pragma once

#include <array>
#include <string_view>

namespace GameMode {

inline constexpr std::string_view kFreeForAll = "FFA";
inline constexpr std::string_view kTeamDeathmatch = "TDM";
// Every mode a room may be created with, in the order of the lobby's mode selector
// (its stored index "SelectedGameMode" counts in this order).
inline constexpr std::array<std::string_view, 2> kAll = {kTeamDeathmatch, kFreeForAll};

// Team deathmatch: two teams and team scores. Every other value plays as a
// free-for-all, where each player is on team 1 and the ranking decides.
constexpr bool IsTeamMode(std::string_view gameMode) { return gameMode == kTeamDeathmatch; }
// Exactly a free-for-all (not an empty or unknown mode): its room has a kill limit.
constexpr bool IsFreeForAll(std::string_view gameMode) { return gameMode == kFreeForAll; }
// One of kAll.
constexpr bool IsKnown(std::string_view gameMode) { return IsTeamMode(gameMode) || IsFreeForAll(gameMode); }

}  // namespace GameMode
