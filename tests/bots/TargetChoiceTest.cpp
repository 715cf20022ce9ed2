// Which soldier a bot fights: on the real physics, a soldier behind a wall is
// never chosen; team mates in "TDM" are never enemies, and the range and the
// field of view of the skill hold.
#include <gtest/gtest.h>

#include <vector>

#include "bots/LineOfSight.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "rules/TargetChoice.h"

using engine::Vector3;

namespace {

constexpr Vector3 kEye{0.0f, 1.7f, 0.0f};
constexpr Vector3 kAhead{0.0f, 0.0f, 1.0f};

struct Range {
  engine::Engine engine;
  std::vector<engine::GameObject*> bodies;
  std::vector<TargetCandidate> candidates;

  engine::GameObject* Box(const char* name, const Vector3& at, const Vector3& size, bool trigger) {
    engine::Engine::BuildScope scope(engine);
    engine::GameObject* object = engine.CreateObject(name);
    object->transform().SetPosition(at);
    auto* box = object->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return object;
  }
  // A soldier: a root with a hit zone (a trigger, as the game's) at the chest.
  void Soldier(int id, int team, const Vector3& feet) {
    engine::GameObject* root = engine.CreateObject("Soldier" + std::to_string(id));
    root->transform().SetPosition(feet);
    engine::GameObject* chest = Box("Torso", feet + Vector3(0.0f, 1.25f, 0.0f), {0.8f, 1.0f, 0.5f}, true);
    chest->transform().SetParent(&root->transform());
    bodies.push_back(root);
    candidates.push_back({id, team, feet + Vector3(0.0f, 1.25f, 0.0f), true});
  }
  int Choose(const char* mode, int ourTeam, const BotSkill& skill) {
    engine.Frame(1.0 / 60.0);
    engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(engine);
    return ChooseTarget(kEye, kAhead, mode, ourTeam, candidates, skill,
                        [&](size_t i) { return InLineOfSight(physics, kEye, candidates[i].aimPoint, *bodies[i]); });
  }
};

}  // namespace

TEST(TargetChoice, ASoldierBehindAWallIsIgnoredForAFartherOneInSight) {
  Range range;
  range.Box("Wall", {0.0f, 2.0f, 6.0f}, {4.0f, 4.0f, 0.5f}, false);
  range.Soldier(1, 2, {0.0f, 0.0f, 10.0f});  // right behind the wall
  range.Soldier(2, 2, {8.0f, 0.0f, 20.0f});  // farther, in sight
  EXPECT_EQ(range.Choose("TDM", 1, SkillOf(BotDifficulty::Hard)), 1);
  range.candidates.pop_back();
  range.bodies.pop_back();
  EXPECT_EQ(range.Choose("TDM", 1, SkillOf(BotDifficulty::Hard)), -1);
}

TEST(TargetChoice, TeamMatesAreNeverEnemiesInTeamPlayButEverybodyIsInFreeForAll) {
  Range range;
  range.Soldier(1, 1, {0.0f, 0.0f, 5.0f});  // a team mate, nearest
  range.Soldier(2, 2, {2.0f, 0.0f, 15.0f});
  const BotSkill skill = SkillOf(BotDifficulty::Normal);
  EXPECT_EQ(range.Choose("TDM", 1, skill), 1);
  EXPECT_EQ(range.Choose("FFA", 1, skill), 0);
  EXPECT_FALSE(IsEnemy("TDM", 2, 2));
  EXPECT_FALSE(IsEnemy("TDM", 2, 0));  // a spectator
  EXPECT_TRUE(IsEnemy("FFA", 1, 1));
}

TEST(TargetChoice, RangeFieldOfViewAndDeathAreRespected) {
  Range range;
  range.Soldier(1, 2, {0.0f, 0.0f, 70.0f});   // beyond an easy bot's sight
  range.Soldier(2, 2, {-10.0f, 0.0f, 2.0f});  // far to the side: only a wide view sees him
  EXPECT_EQ(range.Choose("TDM", 1, SkillOf(BotDifficulty::Easy)), -1);
  EXPECT_EQ(range.Choose("TDM", 1, SkillOf(BotDifficulty::Normal)), 0);
  range.candidates[0].alive = false;
  EXPECT_EQ(range.Choose("TDM", 1, SkillOf(BotDifficulty::Hard)), 1);  // a hard bot sees wide
}

// A team mate stepping into the line of fire holds the trigger in team play.
TEST(TargetChoice, ATeamMateInTheLineOfFireHoldsTheTriggerInTeamPlayOnly) {
  struct Case {
    const char* mode;
    int ourTeam, teamInLine;
    bool hold;
  };
  const Case cases[] = {{"TDM", 1, 1, true},  {"TDM", 2, 2, true},  {"TDM", 1, 2, false},
                        {"TDM", 1, 0, false}, {"FFA", 1, 1, false}, {"FFA", 1, 0, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(HoldFire(c.mode, c.ourTeam, c.teamInLine), c.hold) << c.mode << " " << c.ourTeam << " " << c.teamInLine;
  }
}
