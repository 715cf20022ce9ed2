// The three maps walked by a driven soldier on the real physics: every roof and
// loft is reached by its ladders and ramps, the steep slopes cannot be climbed and
// slide the soldier down, and on City a soldier climbs from its spawn onto a roof
// and back down.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "TestSoldier.h"
#include "engine/core/Log.h"
#include "engine/physics/SphereCollider.h"
#include "player/FPSControllerDriver.h"
#include "scenery/GameScenes.h"

using engine::Vector3;
using testing_support::BuildTestSoldier;
using testing_support::TestSoldier;
namespace math = engine::math;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// One map loaded into its own engine, with one driven soldier.
struct MapWalk {
  engine::Engine engine;
  TestSoldier soldier;
  FPSControllerDriver* driver = nullptr;
  std::vector<std::array<int, 3>> damage;

  explicit MapWalk(const char* map) {
    testing_support::ResetVirtualInput();
    RegisterGameScenes(engine);
    engine.scenes().LoadScene(map);
    engine.Frame(kFrame);
    // As the match wiring does when a room's map loads.
    for (engine::Transform* ladder : Ladders()->children()) ladder->gameObject().AddComponent<LadderScript>();
  }
  ~MapWalk() { testing_support::ResetVirtualInput(); }

  engine::Transform* Ladders() { return engine.Find("_ReferencePoints")->transform().Find("Ladders"); }
  engine::Transform& Ladder(const char* name) { return *Ladders()->Find(name); }
  engine::Transform& Block(const char* name) { return *engine.Find("Geometry")->transform().Find(name); }
  engine::Transform& SpawnPoint(const char* name) {
    return *engine.Find("_ReferencePoints")->transform().Find("SpawnPoints")->Find(name);
  }

  void Spawn(const Vector3& position, float yaw = 0.0f) {
    soldier = BuildTestSoldier(engine, position, yaw);
    soldier.controller->applyDamage = [this](const std::array<int, 3>& values) { damage.push_back(values); };
    driver = soldier.root->AddComponent<FPSControllerDriver>();
    driver->soldier = soldier.controller;
    Run(0.5);
  }
  // Frames until the driver has carried out every order (at most a minute).
  void RunOrders() {
    for (int i = 0; i < 3600 && !driver->idle(); ++i) engine.Frame(kFrame);
    EXPECT_TRUE(driver->idle());
    EXPECT_EQ(driver->ordersGivenUp(), 0);
  }
  void Run(double seconds) {
    for (int i = 0; i < seconds * 60; ++i) engine.Frame(kFrame);
  }
  float height() const { return soldier.position().y; }
};

// Ground point beyond a ramp's end: side +1 the high end (the block's local +z),
// -1 the low end.
Vector3 RampEnd(engine::Transform& ramp, float side, float beyond) {
  const float halfLength = ramp.gameObject().GetComponent<engine::BoxCollider>()->size().z * 0.5f;
  Vector3 direction = ramp.forward();
  direction.y = 0.0f;
  return ramp.position() + math::Normalized(direction) * (side * (halfLength + beyond));
}

}  // namespace

TEST(MapMovement, EveryLadderOfEveryMapLeadsOntoItsRoofOrLoftAndBackDown) {
  struct Case {
    const char* map;
    const char* ladder;
    float topHeight;
  };
  const std::vector<Case> cases = {
      {"City", "Ladder1", 6.0f},   {"City", "Ladder2", 6.0f},      {"City", "Ladder3", 6.0f},
      {"City", "Ladder4", 6.0f},   {"Halloween", "Ladder1", 4.2f}, {"Halloween", "Ladder2", 5.0f},
      {"Island", "Ladder1", 6.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.map) + " " + c.ladder);
    MapWalk walk(c.map);
    engine::Transform& ladder = walk.Ladder(c.ladder);
    Vector3 into = ladder.forward();
    into.y = 0.0f;
    const Vector3 start = ladder.position() - math::Normalized(into) * 4.0f;
    walk.Spawn({start.x, 0.1f, start.z});
    walk.driver->ClimbLadder(ladder, true);
    walk.RunOrders();
    EXPECT_NEAR(walk.height(), c.topHeight, 0.05f) << "standing on top";
    EXPECT_TRUE(walk.soldier.controller->isGrounded);
    walk.driver->ClimbLadder(ladder, false);
    walk.RunOrders();
    EXPECT_LT(walk.height(), 0.1f) << "back at the foot";
    EXPECT_TRUE(walk.damage.empty());
  }
}

TEST(MapMovement, EveryRampLeadsOntoItsRoof) {
  struct Case {
    const char* map;
    const char* ramp;
    float topHeight;
  };
  const std::vector<Case> cases = {
      {"City", "RampWest", 6.0f},
      {"City", "RampEast", 6.0f},
      {"Halloween", "CryptRamp", 5.0f},
      {"Island", "RockPath", 6.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.map) + " " + c.ramp);
    MapWalk walk(c.map);
    engine::Transform& ramp = walk.Block(c.ramp);
    const Vector3 foot = RampEnd(ramp, -1.0f, 2.0f);
    walk.Spawn({foot.x, 0.1f, foot.z});
    walk.driver->WalkTo(RampEnd(ramp, 1.0f, 2.0f));
    walk.RunOrders();
    EXPECT_NEAR(walk.height(), c.topHeight, 0.05f);
  }
}

TEST(MapMovement, TheSteepSlopeOfEveryMapCannotBeClimbedAndSlidesTheSoldierDown) {
  struct Case {
    const char* map;
    const char* slope;
  };
  for (const Case c : {Case{"City", "SteepSlope"}, Case{"Halloween", "HillSteep"}, Case{"Island", "Cliff"}}) {
    SCOPED_TRACE(std::string(c.map) + " " + c.slope);
    MapWalk walk(c.map);
    engine::Transform& slope = walk.Block(c.slope);
    // The block's local +z end is its high one when it is turned up (negative pitch).
    const float highSide = slope.forward().y > 0.0f ? 1.0f : -1.0f;
    const Vector3 foot = RampEnd(slope, -highSide, 1.5f);
    walk.Spawn({foot.x, 0.1f, foot.z});
    walk.driver->orderTimeSeconds = 4.0f;
    walk.driver->WalkTo(RampEnd(slope, highSide, 0.0f));
    walk.Run(4.5);
    EXPECT_LT(walk.height(), 1.0f) << "pushing into the slope climbs no higher than a step";

    // Dropped onto the middle of the slope, the soldier slides down to its foot.
    walk.soldier.root->transform().SetPosition(slope.position() + Vector3(0.0f, 1.0f, 0.0f));
    walk.Run(0.1);
    const float onSlope = walk.height();
    EXPECT_GT(onSlope, 1.5f);
    bool slid = false;
    for (int i = 0; i < 180; ++i) {
      walk.engine.Frame(kFrame);
      slid = slid || (walk.soldier.controller->sliding && walk.soldier.controller->slopeAngle > 50.0f);
    }
    EXPECT_TRUE(slid) << "the ground probe found the slope too steep";
    EXPECT_LT(walk.height(), 0.1f) << "slid down to the ground";
    EXPECT_TRUE(walk.damage.empty());
  }
}

TEST(MapMovement, OnCityASoldierWalksFromItsSpawnUpALadderOntoARoofAndBackDown) {
  MapWalk walk("City");
  engine::Transform& spawn = walk.SpawnPoint("TeamASpawn1");
  walk.Spawn(spawn.position(), spawn.eulerAngles().y);
  engine::Transform& ladder = walk.Ladder("Ladder1");
  walk.driver->ClimbLadder(ladder, true);
  walk.RunOrders();
  EXPECT_NEAR(walk.height(), 6.0f, 0.05f);
  const Vector3 onRoof = walk.soldier.position();
  EXPECT_GT(onRoof.z, -22.0f) << "on Building1, past its south face";

  walk.driver->ClimbLadder(ladder, false);
  walk.driver->WalkTo(spawn.position());
  walk.RunOrders();
  EXPECT_LT(walk.height(), 0.1f);
  EXPECT_LT(math::Distance(walk.soldier.position(), spawn.position()), 0.6f) << "back at the spawn point";
  EXPECT_TRUE(walk.damage.empty()) << "climbing down costs no health";
}

TEST(MapMovement, TheIslandsWaterNoticesAHeadTipGoingUnder) {
  MapWalk walk("Island");
  engine::GameObject* tip = walk.engine.CreateObject("headTipColl");
  tip->AddComponent<engine::SphereCollider>()->SetRadius(0.1f);
  engine::ScopedLogCapture capture;
  for (float y = 1.0f; y > -1.5f; y -= 0.1f) {
    tip->transform().SetPosition({0.0f, y, -65.0f});  // over the southern water
    walk.engine.Frame(0.02);
  }
  EXPECT_EQ(capture.Count("yes head is over"), 1);
}
