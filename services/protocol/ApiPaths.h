// The paths of vantorq-services. Player paths carry the player's id, which must
// be the one the bearer token belongs to.
#pragma once

#include <cstdint>
#include <string>

namespace services::paths {

inline constexpr const char* kHealth = "/health";
inline constexpr const char* kServerTime = "/api/v1/json/time/server/unix";
inline constexpr const char* kSignIn = "/api/v1/signin";
inline constexpr const char* kSignOut = "/api/v1/signout";  // revokes the bearer token it carries
// The room server's reports of finished rounds; its own key is the bearer.
inline constexpr const char* kRoundReports = "/api/v1/rounds";

inline std::string PlayerRoot(int64_t playerId) { return "/api/v1/players/" + std::to_string(playerId); }
inline std::string SavedGame(int64_t playerId, const std::string& name) {
  return PlayerRoot(playerId) + "/saves/" + name;
}
inline std::string SavedGameOpen(int64_t playerId, const std::string& name) {
  return SavedGame(playerId, name) + "/open";
}
inline std::string SavedGameCommit(int64_t playerId, const std::string& name) {
  return SavedGame(playerId, name) + "/commit";
}
inline std::string Achievements(int64_t playerId) { return PlayerRoot(playerId) + "/achievements"; }
inline std::string Achievement(int64_t playerId, const std::string& id) { return Achievements(playerId) + "/" + id; }
inline std::string PlayerScore(int64_t playerId, const std::string& board) {
  return PlayerRoot(playerId) + "/leaderboards/" + board;
}
inline std::string LeaderboardTop(const std::string& board, int top) {
  return "/api/v1/leaderboards/" + board + "?top=" + std::to_string(top);
}
inline std::string Ad(const std::string& unitId) { return "/api/v1/ads/" + unitId; }
inline std::string AdEvent(const std::string& adId) { return "/api/v1/ads/" + adId + "/events"; }

}  // namespace services::paths
