// The result of a round for the local player and the leader points its win
// streak earns.
#pragma once

#include "rules/RoundStatus.h"

namespace WinReward {

// Won: the local member is the free-for-all winner, or its team is the one the
// status names. A draw or a free-for-all end never matches a team.
bool IsWin(bool localIsWinningPlayer, int ourTeam, RoundStatus status);
// 0 for no streak, then 100, 300, 500, 700, and 1000 from the fifth win on.
int LeaderPointsForStreak(int winStreak);

}  // namespace WinReward
