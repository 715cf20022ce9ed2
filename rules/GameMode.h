// The two game modes as the room's "GameMode" spells them.
#pragma once

#include <string_view>

namespace GameMode {

inline constexpr std::string_view kFreeForAll = "FFA";
inline constexpr std::string_view kTeamDeathmatch = "TDM";

// Team deathmatch: two teams and team scores. Every other value plays as a
// free-for-all, where each player is on team 1 and the ranking decides.
constexpr bool IsTeamMode(std::string_view gameMode) { return gameMode == kTeamDeathmatch; }

}  // namespace GameMode
