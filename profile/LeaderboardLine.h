// One entry of a leaderboard as the screen shows it.
#pragma once

#include <cstdint>
#include <string>

struct LeaderboardLine {
  int64_t rank = 0;  // 1 is the best
  std::string playerName;
  int64_t score = 0;
};
