// The arithmetic of the daily bonus: the base that grows with the days played and
// the drawn amount of each kind.
#pragma once

#include "engine/core/Random.h"

namespace DailyReward {

inline constexpr int kLeaderPoints = 0;
inline constexpr int kExtraMoney = 1;

// (log10(a) + a) x m in single precision, a = daysPlayed + 1, m = a for 0 to 6
// days and 7 otherwise. A negative count (a damaged profile) takes a = 1, so the
// amount stays a number.
float Base(int daysPlayed);
// Nearest integer, halves to the even neighbour.
int Round(float amount);
// A draw from [10, 20] x base for leader points or [15, 30] x base for extra money, rounded.
int Draw(int kind, int daysPlayed, engine::Random& random);

}  // namespace DailyReward
