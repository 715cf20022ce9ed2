// The seedable random source.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"

// Draws many values from seeded generators to check range bounds and repeatability. A set of size
// 4 after 2000 draws shows that 0 and 3 both turn up.
TEST(Random, IntegerRangesExcludeTheUpperBoundAndFloatRangesIncludeIt) {
  engine::Random random(42);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int v = random.Range(0, 4);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 4);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 4u);
  // An empty integer range gives its lower bound.
  EXPECT_EQ(random.Range(5, 5), 5);
  for (int i = 0; i < 2000; ++i) {
    const float f = random.Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
  }
  EXPECT_FLOAT_EQ(random.Range(2.0f, 2.0f), 2.0f);
}

TEST(Random, TheSameSeedGivesTheSameSequence) {
  engine::Random a(7), b(7), c(8);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    const int x = a.Range(0, 1000000);
    EXPECT_EQ(x, b.Range(0, 1000000));
    // One difference in 100 draws is enough, since two seeds may agree on a single value by
    // chance.
    differs |= x != c.Range(0, 1000000);
  }
  EXPECT_TRUE(differs);
}
