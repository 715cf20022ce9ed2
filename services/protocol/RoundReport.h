// Body of the room server's report of one finished round: each signed-in
// player's id (as the services gave it), kills and whether he won.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace services {

struct RoundReport {
  struct Player {
    int64_t playerId = 0;
    int64_t kills = 0;
    bool won = false;
  };
  std::string room;
  std::string gameMode;
  std::vector<Player> players;  // 1 to kMaxPlayers

  static constexpr size_t kMaxPlayers = 64;

  std::string Encode() const;
  // maxKills bounds each player's kills; a report beyond is refused whole.
  static std::optional<RoundReport> Decode(std::string_view body, int64_t maxKills, std::string& error);
};

}  // namespace services
