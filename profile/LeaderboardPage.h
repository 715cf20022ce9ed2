// What the leaderboard screen shows: the top entries and the player's own row.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "profile/LeaderboardLine.h"

struct LeaderboardPage {
  std::string leaderboardId;
  std::vector<LeaderboardLine> top;
  std::optional<LeaderboardLine> own;  // none: the player has no score there yet
};
