// The rules of hits and kills, by tables: damage, friendly fire, the kill line,
// the master's plausibility check and the playback buffer.
#include <gtest/gtest.h>

#include "player/StateBuffer.h"
#include "rules/DamageRules.h"
#include "tests/support/TestSupport.h"

namespace {
DamageRules::WeaponDamage Record(FireType type, int head, int torso, int limbs) { return {type, head, torso, limbs}; }
}  // namespace

TEST(DamageRules, AHitCostsItsZoneValueAPelletAFifthAndARawAmountItsMagnitude) {
  const std::vector<DamageRules::WeaponDamage> catalogue = {Record(FireType::MachineGun, 50, 24, 14),
                                                            Record(FireType::Shotgun, 60, 24, 30)};
  const struct {
    int weapon, bodyPart, damage;
  } cases[] = {{0, 0, 50}, {0, 1, 24},     {0, 2, 14},     {0, 7, 14}, {1, 1, 4},  {1, 0, 12},
               {1, 2, 6},  {-13, -35, 13}, {-12, -35, 12}, {2, 1, 2},  {40, 0, 40}};
  for (const auto& c : cases) {
    EXPECT_EQ(DamageRules::HitDamage(catalogue, c.weapon, c.bodyPart), c.damage) << c.weapon << "/" << c.bodyPart;
  }
}

TEST(DamageRules, TeammatesAreSparedOutsideFreeForAllAndOwnFallsAlwaysCount) {
  const struct {
    int victimTeam, localTeam;
    bool own;
    const char* mode;
    bool blocked;
  } cases[] = {{1, 1, false, "TDM", true},
               {2, 1, false, "TDM", false},
               {1, 1, false, "FFA", false},
               {1, 1, true, "TDM", false},
               {0, 0, false, "TDM", true}};
  for (const auto& c : cases) {
    EXPECT_EQ(DamageRules::BlocksFriendlyFire(c.victimTeam, c.localTeam, c.own, c.mode), c.blocked)
        << c.victimTeam << " vs " << c.localTeam << " in " << c.mode;
  }
}

TEST(DamageRules, TheKillLineNamesTheWeaponAHeadshotOrAFall) {
  const struct {
    int bodyPart;
    const char* victim;
    const char* weapon;
    int team;
  } cases[] = {
      {1, "Bob", "[AKM]", 2}, {0, "Bob", "[AKM] -> Headshot", 2}, {2, "Bob", "[AKM]", 2}, {-35, "down", "fell", 0}};
  for (const auto& c : cases) {
    const auto line = DamageRules::KillLineFor("AKM", c.bodyPart, "Bob", 2);
    EXPECT_EQ(line.victimName, c.victim);
    EXPECT_EQ(line.weaponText, c.weapon);
    EXPECT_EQ(line.victimTeam, c.team);
  }
}

TEST(DamageRules, TheMasterDropsHitsFromTheDeadSaveTheirRocketsInFlightAndRawDamageOnOthers) {
  const struct {
    bool alive;
    bool rocketFromLife;  // the blast of a rocket launched while the sender lived
    int weapon;
    bool onSelf;
    bool accepted;
  } cases[] = {{true, false, 0, false, true},   {true, false, 14, false, true},   {true, false, 15, false, false},
               {false, false, 3, false, false}, {false, true, 3, false, true},    {false, false, 0, false, false},
               {true, false, -12, true, true},  {true, false, -12, false, false}, {false, false, -12, true, false},
               {false, true, 15, false, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(DamageRules::WhyImplausible(c.alive, c.rocketFromLife, c.weapon, 15, c.onSelf).empty(), c.accepted)
        << "alive " << c.alive << " rocket from life " << c.rocketFromLife << " weapon " << c.weapon << " on self "
        << c.onSelf;
  }
}

TEST(StateBuffer, PlaybackAThirdOfASecondBehindLandsBetweenTheFourthAndFifthNewest) {
  StateBuffer buffer;
  for (int i = 0; i < 25; ++i) EXPECT_TRUE(buffer.Push(0.1 * i, {static_cast<float>(i), 0.0f, 0.0f}));
  EXPECT_EQ(buffer.count, StateBuffer::kSize) << "at most 20 sends of history";
  EXPECT_NEAR(buffer.states[19].timestamp, 0.5, 1e-9) << "the oldest fell out";
  const double newest = 2.4;
  const auto shown = buffer.Sample(newest - 0.37);
  ASSERT_TRUE(shown);
  EXPECT_NEAR(shown->x, 20.3f, 1e-3f) << "between entry 3 (x 21) and entry 4 (x 20)";
  testing_support::ExpectNear(*buffer.Sample(newest + 5.0), {24.0f, 0.0f, 0.0f});  // stops at the newest
  testing_support::ExpectNear(*buffer.Sample(-10.0), {5.0f, 0.0f, 0.0f});          // before the oldest: the oldest
}

TEST(StateBuffer, EqualTimesStandAtTheOlderEntryAndOutOfOrderMessagesAreFlagged) {
  StateBuffer buffer;
  EXPECT_FALSE(buffer.Sample(1.0)) << "no entry: nothing moves";
  buffer.Push(1.0, {1.0f, 0.0f, 0.0f});
  buffer.Push(1.0, {2.0f, 0.0f, 0.0f});
  buffer.Push(2.0, {3.0f, 0.0f, 0.0f});
  testing_support::ExpectNear(*buffer.Sample(0.5), {1.0f, 0.0f, 0.0f});
  EXPECT_FALSE(buffer.Push(1.5, {4.0f, 0.0f, 0.0f})) << "older than the entry before it";
  EXPECT_EQ(buffer.count, 4) << "the late message still joins the buffer";
}
