// Round report bodies.
#include "services/protocol/RoundReport.h"

#include "services/protocol/JsonBody.h"

namespace services {

namespace {
constexpr size_t kMaxRoomNameBytes = 128;
constexpr size_t kMaxGameModeBytes = 16;
}  // namespace

std::string RoundReport::Encode() const {
  nlohmann::json list = nlohmann::json::array();
  for (const Player& p : players) list.push_back({{"playerId", p.playerId}, {"kills", p.kills}, {"won", p.won}});
  return nlohmann::json{{"room", room}, {"gameMode", gameMode}, {"players", list}}.dump();
}

std::optional<RoundReport> RoundReport::Decode(std::string_view body, int64_t maxKills, std::string& error) {
  const std::optional<JsonBody> json = JsonBody::Parse(body, error);
  if (!json) return std::nullopt;
  RoundReport report;
  const auto room = json->String("room", kMaxRoomNameBytes, error);
  const auto mode = room ? json->String("gameMode", kMaxGameModeBytes, error) : std::nullopt;
  if (!room || !mode) return std::nullopt;
  report.room = *room;
  report.gameMode = *mode;
  const nlohmann::json& players = json->json().contains("players") ? json->json()["players"] : nlohmann::json();
  if (!players.is_array() || players.empty() || players.size() > kMaxPlayers) {
    error = "players must be a list of 1 to " + std::to_string(kMaxPlayers);
    return std::nullopt;
  }
  for (const nlohmann::json& entry : players) {
    std::string entryError;
    const std::optional<JsonBody> player = JsonBody::Parse(entry.dump(), entryError);
    const auto id = player ? player->Integer("playerId", 1, INT64_MAX, entryError) : std::nullopt;
    const auto kills = id ? player->Integer("kills", 0, maxKills, entryError) : std::nullopt;
    const auto won = kills ? player->Boolean("won", entryError) : std::nullopt;
    if (!won) {
      error = "a player of the report: " + entryError;
      return std::nullopt;
    }
    report.players.push_back({*id, *kills, *won});
  }
  return report;
}

}  // namespace services
