// The property keys and remote calls of a match, exactly as every client spells them.
#pragma once

namespace keys {

// Room properties.
inline constexpr const char* kMapName = "MapName";
inline constexpr const char* kGameMode = "GameMode";
inline constexpr const char* kRoundDuration = "RoundDuration";
inline constexpr const char* kRpgOnly = "RpgOnly";
inline constexpr const char* kSniperOnly = "SniperOnly";
inline constexpr const char* kPistolOnly = "PistolOnly";
inline constexpr const char* kIsArms = "IsArms";
inline constexpr const char* kKillLimit = "KillLimit";
inline constexpr const char* kReferenceTime = "ReferenceTime";
inline constexpr const char* kGameStatus = "GameStatus";
inline constexpr const char* kTeamAScore = "TeamAScore";
inline constexpr const char* kTeamBScore = "TeamBScore";
inline constexpr const char* kWinningPlayer = "WinningPlayer";

// Member properties.
inline constexpr const char* kKills = "Kills";
inline constexpr const char* kDeaths = "Deaths";
inline constexpr const char* kPing = "Ping";
inline constexpr const char* kTeam = "Team";
inline constexpr const char* kPlayerHP = "PlayerHP";
inline constexpr const char* kPolitic = "Politic";
inline constexpr const char* kTitleNr = "titleNr";
inline constexpr const char* kAdRewardHp = "AdRewardHp";
// The games service's id of the signed-in member ("" when not signed in); the
// room server names it when it reports the member's finished rounds.
inline constexpr const char* kPlayerId = "PlayerId";

// Remote calls.
inline constexpr const char* kPostActivityRemote = "PostActivityRemote";
inline constexpr const char* kDamageRemote = "DamageRemote";
inline constexpr const char* kKillPlayer = "KillPlayer";
inline constexpr const char* kFireRemoteRPC = "FireRemoteRPC";
inline constexpr const char* kDoReloadRemote = "DoReloadRemote";

}  // namespace keys
