// The daily bonus amount: the base that grows with the days played, the draw
// range of each kind and the rounding of the draw (halves to the even neighbour).
// Pure rules; the daily bonus window uses them.
#pragma once

#include <utility>

namespace engine {
class Random;
}

class DailyReward {
 public:
  static constexpr int kLeaderPoints = 0;
  static constexpr int kExtraMoney = 1;

  // (log10(a) + a) x m in single precision, a = daysPlayed + 1, m = a for 0 to 6
  // days played and 7 otherwise; a negative count gives 7 (a = 1, m = 7).
  static float Base(int daysPlayed);
  // The closed draw range: [10, 20] x base for leader points, [15, 30] x base for money.
  static std::pair<float, float> Range(int kind, int daysPlayed);
  // A draw rounded to the nearest integer, halves to the even neighbour.
  static int Round(float draw);
  // Draws the day's reward of a kind.
  static int Draw(int kind, int daysPlayed, engine::Random& random);
};
