// Leader points earned by a win streak at the end of a round.
#pragma once

namespace WinReward {

// 0 for no streak, then 100, 300, 500, 700, and 1000 from the fifth win on.
int LeaderPointsForStreak(int winStreak);

}  // namespace WinReward
