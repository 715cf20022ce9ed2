// What one reported round credited to one player: the leader points the round
// earned him by the game's rules, and his credited total after it.
#pragma once

#include <cstdint>

namespace services {

struct RoundCredit {
  bool knownPlayer = false;  // false: no such player, nothing was credited
  int64_t points = 0;        // earned by this round
  int64_t credited = 0;      // the player's credited total after it
  int64_t winStreak = 0;     // consecutive reported wins after it
};

// The game's leader points of one round: 20 a kill, and by the win streak after
// the round 0, 100, 300, 500, 700, then 1000 from five wins in a row on.
inline int64_t LeaderPointsOfRound(int64_t kills, int64_t winStreakAfter) {
  constexpr int64_t kPointsPerKill = 20;
  constexpr int64_t kStreakPoints[] = {0, 100, 300, 500, 700, 1000};
  const int64_t streak = winStreakAfter < 0 ? 0 : (winStreakAfter > 5 ? 5 : winStreakAfter);
  return kPointsPerKill * (kills > 0 ? kills : 0) + kStreakPoints[streak];
}

}  // namespace services
