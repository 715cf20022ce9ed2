// What the leaderboard screen shows: the top entries and the player's own row.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct LeaderboardLine {
  int64_t rank = 0;
  std::string playerName;
  int64_t score = 0;
};

struct LeaderboardPage {
  std::string leaderboardId;
  std::vector<LeaderboardLine> top;
  std::optional<LeaderboardLine> own;  // none: the player has no score there yet
};
