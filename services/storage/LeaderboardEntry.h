// One row of a leaderboard: rank 1 is the best score.
#pragma once

#include <cstdint>
#include <string>

namespace services {

struct LeaderboardEntry {
  int64_t rank = 0;
  int64_t playerId = 0;
  std::string playerName;
  int64_t score = 0;
};

}  // namespace services
