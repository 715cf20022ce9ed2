// What a leaderboard post led to: the player's best score and rank after it.
#pragma once

#include <cstdint>

namespace services {

struct ScoreOutcome {
  int64_t best = 0;
  int64_t rank = 0;
  bool improved = false;  // the posted score beat the stored best (or was the first)
};

}  // namespace services
