// Round results and win-streak rewards.
#include "rules/WinReward.h"

namespace WinReward {

bool IsWin(bool localIsWinningPlayer, int ourTeam, RoundStatus status) {
  if (localIsWinningPlayer) return true;
  const int winningTeam = WinningTeamOf(status);
  return winningTeam != 0 && ourTeam == winningTeam;
}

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
