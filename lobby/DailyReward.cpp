// Daily bonus amounts.
#include "lobby/DailyReward.h"

#include <cmath>

namespace DailyReward {

float Base(int daysPlayed) {
  const int a = daysPlayed < 0 ? 1 : daysPlayed + 1;
  const float m = daysPlayed >= 0 && daysPlayed <= 6 ? static_cast<float>(a) : 7.0f;
  return (std::log10(static_cast<float>(a)) + static_cast<float>(a)) * m;
}

int Round(float amount) { return static_cast<int>(std::nearbyint(amount)); }

int Draw(int kind, int daysPlayed, engine::Random& random) {
  const float base = Base(daysPlayed);
  const float amount =
      kind == kLeaderPoints ? random.Range(10.0f * base, 20.0f * base) : random.Range(15.0f * base, 30.0f * base);
  return Round(amount);
}

}  // namespace DailyReward
