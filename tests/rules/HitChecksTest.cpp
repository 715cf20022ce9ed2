// The measures of a plausible hit, by tables: how far a streamed soldier may
// move between two states, and how many hits a weapon's fire rate allows.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "rules/HitChecks.h"

using engine::Vector3;

TEST(HitChecks, AStreamedStepIsKeptWhenMovementReachesItAndShortenedWhenNot) {
  const struct {
    const char* what;
    Vector3 from;
    double fromTime;
    Vector3 to;
    double toTime;
    bool clamped;
    Vector3 kept;
  } cases[] = {
      {"a run of a tenth of a second", {0, 0, 0}, 1.0, {0.9f, 0, 0}, 1.1, false, {0.9f, 0, 0}},
      {"a slide at its top speed", {0, 0, 0}, 1.0, {0, 0, 1.2f}, 1.1, false, {0, 0, 1.2f}},
      {"a jump's first tenth", {5, 0, 5}, 2.0, {5.5f, 0.8f, 5}, 2.1, false, {5.5f, 0.8f, 5}},
      {"a long fall", {0, 30, 0}, 1.0, {0, 25, 0}, 1.1, false, {0, 25, 0}},
      {"two states of one frame", {0, 0, 0}, 1.0, {0.3f, 0, 0}, 1.0, false, {0.3f, 0, 0}},
      {"a state that arrives late", {1, 0, 0}, 1.1, {0, 0, 0}, 1.0, false, {0, 0, 0}},
      {"a jump to the far side of the map", {0, 0, 0}, 1.0, {100, 0, 0}, 1.1, true, {2.5f, 0, 0}},
      {"a leap out of the map",
       {0, 0, 0},
       1.0,
       {5000, 0, 5000},
       1.1,
       true,
       {2.5f / std::sqrt(2.0f), 0, 2.5f / std::sqrt(2.0f)}},
      {"a rise no jump makes", {0, 0, 0}, 1.0, {0, 40, 0}, 1.1, true, {0, 7.0f, 0}},
      {"a position that is no number",
       {3, 1, 3},
       1.0,
       {std::numeric_limits<float>::quiet_NaN(), 0, 0},
       1.1,
       true,
       {3, 1, 3}},
  };
  for (const auto& c : cases) {
    const HitChecks::Step step = HitChecks::ClampStep(c.from, c.fromTime, c.to, c.toTime);
    EXPECT_EQ(step.clamped, c.clamped) << c.what;
    EXPECT_NEAR(step.pos.x, c.kept.x, 1e-3f) << c.what;
    EXPECT_NEAR(step.pos.y, c.kept.y, 1e-3f) << c.what;
    EXPECT_NEAR(step.pos.z, c.kept.z, 1e-3f) << c.what;
  }
}

namespace {
// How many of `hits` hits, `spacing` seconds apart from t = 10, the budget takes.
int Taken(int hits, double spacing, float fireInterval, int pellets, int perStamp = 1) {
  HitChecks::FireBudget budget;
  int taken = 0;
  for (int i = 0; i < hits; ++i) {
    if (budget.Spend(10.0 + spacing * (i / perStamp), fireInterval, pellets)) ++taken;
  }
  return taken;
}
}  // namespace

TEST(HitChecks, TheFireBudgetTakesWhatTheWeaponFiresAndRefusesAFasterStream) {
  const struct {
    const char* what;
    int hits;
    double spacing;
    float fireInterval;
    int pellets, perStamp, taken;
  } cases[] = {
      {"a minigun held down for five seconds", 100, 0.05, 0.05f, 1, 1, 100},
      {"a pistol at its fire rate", 20, 0.15, 0.15f, 1, 1, 20},
      {"every pellet of ten shotgun shots", 70, 0.8, 0.8f, 7, 7, 70},
      {"three rifle shots that one long frame caught up", 3, 0.0, 0.1f, 1, 3, 3},
      {"twenty pistol hits in a fifth of a second", 20, 0.011, 0.15f, 1, 1, 4},
      {"a sniper rifle fired like a machine gun", 10, 0.09, 1.2f, 1, 1, 1},
      {"fourteen pellets from one shotgun shot", 14, 0.0, 0.8f, 7, 14, 7 + 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Taken(c.hits, c.spacing, c.fireInterval, c.pellets, c.perStamp), c.taken) << c.what;
  }
}

TEST(HitChecks, TheFireBudgetGivesNothingForAStampThatGoesBackOrIsNoNumber) {
  HitChecks::FireBudget budget;
  EXPECT_TRUE(budget.Spend(50.0, 1.2f, 1));
  EXPECT_FALSE(budget.Spend(49.0, 1.2f, 1)) << "an older stamp drains nothing";
  EXPECT_FALSE(budget.Spend(std::numeric_limits<double>::quiet_NaN(), 1.2f, 1));
  EXPECT_TRUE(budget.Spend(51.2, 1.2f, 1)) << "one interval later the rifle fires again";
}
