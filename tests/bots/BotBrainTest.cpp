// The bot's state machine: a table of single transitions, a scripted fight from
// first sight to the reload and the refill, and the named states and levels.
#include <gtest/gtest.h>

#include <vector>

#include "bots/BotAim.h"
#include "bots/BotSeat.h"
#include "rules/BotBrain.h"

namespace {

BotSenses Armed() {
  BotSenses senses;
  senses.alive = true;
  senses.clip = 30;
  senses.clipSize = 30;
  senses.reserve = 120;
  senses.health = 100;
  senses.canRefill = true;
  return senses;
}

}  // namespace

TEST(BotBrain, EachRuleDecidesInItsOrder) {
  const BotSkill skill = SkillOf(BotDifficulty::Normal);
  struct Case {
    const char* what;
    BotState from;
    void (*change)(BotSenses&);
    BotState expected;
  };
  const std::vector<Case> cases = {
      {"nothing in sight", BotState::Fight, [](BotSenses&) {}, BotState::Roam},
      {"an enemy in sight", BotState::Roam, [](BotSenses& s) { s.enemyInSight = true; }, BotState::Fight},
      {"an enemy seen lately", BotState::Fight, [](BotSenses& s) { s.enemyRemembered = true; }, BotState::Hunt},
      {"empty clip in a fight", BotState::Fight,
       [](BotSenses& s) {
         s.enemyInSight = true;
         s.clip = 0;
       },
       BotState::Reload},
      {"a reload running", BotState::Roam, [](BotSenses& s) { s.reloading = true; }, BotState::Reload},
      {"hurt in a fight", BotState::Fight,
       [](BotSenses& s) {
         s.enemyInSight = true;
         s.health = 20;
       },
       BotState::Retreat},
      {"hurt with nobody in sight", BotState::Retreat, [](BotSenses& s) { s.health = 20; }, BotState::Roam},
      {"reserve below one clip", BotState::Roam, [](BotSenses& s) { s.reserve = 20; }, BotState::Refill},
      {"no rounds at all", BotState::Hunt,
       [](BotSenses& s) {
         s.clip = 0;
         s.reserve = 0;
         s.enemyRemembered = true;
       },
       BotState::Refill},
      {"low but nowhere to refill", BotState::Roam,
       [](BotSenses& s) {
         s.reserve = 20;
         s.canRefill = false;
       },
       BotState::Roam},
      {"on the way to refill with one clip gained", BotState::Refill, [](BotSenses& s) { s.reserve = 45; },
       BotState::Refill},
      {"at the spot with one clip gained", BotState::Refill,
       [](BotSenses& s) {
         s.reserve = 45;
         s.atAmmoSpot = true;
       },
       BotState::Roam},
      {"an enemy while refilling", BotState::Refill,
       [](BotSenses& s) {
         s.reserve = 20;
         s.enemyInSight = true;
       },
       BotState::Fight},
      {"dead", BotState::Fight,
       [](BotSenses& s) {
         s.alive = false;
         s.enemyInSight = true;
       },
       BotState::Roam},
  };
  for (const Case& c : cases) {
    BotSenses senses = Armed();
    c.change(senses);
    EXPECT_EQ(NextBotState(c.from, senses, skill), c.expected) << c.what;
  }
}

// A fight as it goes: an enemy appears, the clip runs dry, the reload, the
// enemy again, hurt, then alone with little ammunition left.
TEST(BotBrain, AScriptedFightReloadsWhenEmptyRetreatsWhenHurtAndRefillsWhenLow) {
  const BotSkill skill = SkillOf(BotDifficulty::Hard);
  BotSenses senses = Armed();
  BotState state = BotState::Roam;
  std::vector<BotState> seen;
  auto step = [&] {
    state = NextBotState(state, senses, skill);
    if (seen.empty() || seen.back() != state) seen.push_back(state);
  };
  step();
  senses.enemyInSight = true;
  senses.enemyRemembered = true;
  for (int shot = 0; shot < 30; ++shot) {
    --senses.clip;
    step();
  }
  senses.reloading = true;
  step();
  senses.reloading = false;
  senses.clip = 30;
  senses.reserve = 90;
  step();
  senses.health = 25;
  step();
  senses.enemyInSight = false;
  senses.enemyRemembered = false;
  senses.reserve = 10;
  step();
  const std::vector<BotState> expected = {BotState::Roam,  BotState::Fight,   BotState::Reload,
                                          BotState::Fight, BotState::Retreat, BotState::Refill};
  EXPECT_EQ(seen, expected);
}

TEST(BotBrain, StatesAndLevelsHaveNamesAndTheLevelsDifferInEverySkill) {
  EXPECT_EQ(ToString(BotState::Retreat), "retreat");
  EXPECT_EQ(ToString(BotState::Refill), "refill");
  EXPECT_EQ(ParseBotDifficulty("hard"), BotDifficulty::Hard);
  EXPECT_EQ(ParseBotDifficulty("Hard"), std::nullopt);
  const BotSkill easy = SkillOf(BotDifficulty::Easy);
  const BotSkill normal = SkillOf(BotDifficulty::Normal);
  const BotSkill hard = SkillOf(BotDifficulty::Hard);
  EXPECT_GT(easy.reactionSeconds, normal.reactionSeconds);
  EXPECT_GT(normal.reactionSeconds, hard.reactionSeconds);
  EXPECT_GT(easy.aimErrorDegrees, normal.aimErrorDegrees);
  EXPECT_GT(normal.aimErrorDegrees, hard.aimErrorDegrees);
  EXPECT_LT(easy.sightRange, normal.sightRange);
  EXPECT_LT(normal.fieldOfViewDegrees, hard.fieldOfViewDegrees);
}

// The first miss shrinks while the target stays in sight, down to the tremble.
TEST(BotAim, TheErrorConvergesTowardsTheTremble) {
  const BotSkill skill = SkillOf(BotDifficulty::Normal);
  const engine::Vector2 right{1.0f, 0.0f};
  EXPECT_FLOAT_EQ(AimError(0.0f, skill, right, {0.0f, 0.0f}).x, skill.aimErrorDegrees);
  EXPECT_NEAR(AimError(skill.aimSettleSeconds, skill, right, {0.0f, 0.0f}).x, skill.aimErrorDegrees / 2.71828f, 1e-3f);
  EXPECT_NEAR(AimError(10.0f, skill, right, {1.0f, -1.0f}).x, skill.aimJitterDegrees, 1e-3f);
  EXPECT_NEAR(AimError(10.0f, skill, right, {1.0f, -1.0f}).y, -skill.aimJitterDegrees, 1e-3f);
}

TEST(BotSeat, BotsLeaveOneAtATimeOnlyForPeopleAndOnlyWhenTheRoomAsks) {
  const std::vector<RoomMember> full = {{1, false}, {2, true}, {3, true}, {4, false}};
  const std::vector<RoomMember> botsOnly = {{1, true}, {2, true}, {3, true}, {4, true}};
  EXPECT_TRUE(BotShouldLeave(true, 4, full, 3));
  EXPECT_FALSE(BotShouldLeave(true, 4, full, 2));      // the last bot to have come goes first
  EXPECT_FALSE(BotShouldLeave(false, 4, full, 3));     // the default: keep playing
  EXPECT_FALSE(BotShouldLeave(true, 5, full, 3));      // not full yet
  EXPECT_FALSE(BotShouldLeave(true, 4, botsOnly, 4));  // nobody waits for a place
}
