// Seedable random source. Integer ranges exclude the upper bound, float ranges
// include it. The same seed gives the same sequence on every machine (the
// distributions are our own, not the standard library's).
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  explicit Random(uint64_t seed = 5489u) : engine_(seed) {}
  void Seed(uint64_t seed) { engine_.seed(seed); }
  // min <= result < max; returns min when max <= min.
  int Range(int min, int max);
  // min <= result <= max.
  float Range(float min, float max);
  // 0 <= result <= 1.
  float Value();
  uint32_t NextUInt();

  // The process-wide source used by game code.
  static Random& Global();

 private:
  std::mt19937_64 engine_;
};

}  // namespace engine
