// Win-streak rewards.
#include "match/WinReward.h"

namespace WinReward {

int LeaderPointsForStreak(int winStreak) {
  switch (winStreak) {
    case 0: return 0;
    case 1: return 100;
    case 2: return 300;
    case 3: return 500;
    case 4: return 700;
    default: return winStreak < 0 ? 0 : 1000;
  }
}

}  // namespace WinReward
