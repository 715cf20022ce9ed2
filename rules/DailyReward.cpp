// The daily bonus amount.
#include "rules/DailyReward.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/math/Math.h"

float DailyReward::Base(int daysPlayed) {
  // A negative count (a damaged profile) takes factor 7 and counts as day 0 in
  // the log term, which would otherwise be undefined.
  const float a = static_cast<float>(daysPlayed < 0 ? 0 : daysPlayed) + 1.0f;
  const float m = daysPlayed >= 0 && daysPlayed <= 6 ? a : 7.0f;
  return (std::log10(a) + a) * m;
}

std::pair<float, float> DailyReward::Range(int kind, int daysPlayed) {
  const float base = Base(daysPlayed);
  return kind == kExtraMoney ? std::pair{15.0f * base, 30.0f * base} : std::pair{10.0f * base, 20.0f * base};
}

int DailyReward::Round(float draw) { return engine::math::RoundToEvenInt(draw); }

int DailyReward::Draw(int kind, int daysPlayed, engine::Random& random) {
  const auto [low, high] = Range(kind, daysPlayed);
  return Round(random.Range(low, high));
}
