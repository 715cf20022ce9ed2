// First-person movement on the real physics with a manual clock at 60 frames per
// second: walking speeds, falls, jumps, ladders, crouching and the dead body.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "TestSoldier.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/SphereCollider.h"
#include "player/WaterCheck.h"

using engine::Vector3;
using testing_support::AddBlock;
using testing_support::AddLadder;
using testing_support::BuildTestSoldier;
using testing_support::TestSoldier;
namespace math = engine::math;

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct MovementFixture : ::testing::Test {
  engine::Engine engine;

  void SetUp() override { testing_support::ResetVirtualInput(); }
  void TearDown() override { testing_support::ResetVirtualInput(); }

  void AddGround() { AddBlock(engine, "Ground", {0.0f, -0.5f, 0.0f}, {200.0f, 1.0f, 200.0f}); }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Frame(kFrame);
  }
  // Frames until the soldier stands on the ground again (at most five seconds).
  void StepUntilGrounded(const TestSoldier& soldier) {
    for (int i = 0; i < 300 && !soldier.controller->isGrounded; ++i) Step();
  }
  // A wall with a ladder on its south face (the ladder looks north, into the wall).
  engine::GameObject* AddWallWithLadder() {
    AddBlock(engine, "Wall", {0.0f, 3.0f, 5.0f}, {8.0f, 6.0f, 2.0f});
    return AddLadder(engine, {0.0f, 3.0f, 3.7f}, {1.2f, 6.5f, 0.6f}, 0.0f);
  }
};

}  // namespace

using Movement = MovementFixture;

TEST_F(Movement, FullForwardPlusFullStrafeMovesAtThreeQuartersOfTheWalkSpeedAlongEachAxis) {
  AddGround();
  TestSoldier soldier = BuildTestSoldier(engine, {0.0f, 0.0f, 0.0f});
  Step(10);
  GameSettings::moveDirection = {1.0f, 1.0f};
  Step(60);
  const Vector3 velocity = soldier.capsule->velocity();
  EXPECT_NEAR(velocity.x, 0.75f * 9.0f, 0.05f);
  EXPECT_NEAR(velocity.z, 0.75f * 9.0f, 0.05f);
  EXPECT_TRUE(soldier.controller->isGrounded);
  EXPECT_TRUE(soldier.controller->isMoving);

  GameSettings::moveDirection = {0.0f, 1.0f};
  Step(60);
  EXPECT_NEAR(soldier.capsule->velocity().z, 9.0f, 0.05f) << "straight ahead is not limited";
  EXPECT_NEAR(soldier.capsule->velocity().x, 0.0f, 0.05f);
}

TEST_F(Movement, TheSlowWalkStateNeedsARunSpeedBelowTheWalkSpeed) {
  struct Case {
    const char* name;
    float runSpeed;
    engine::Vector2 stick;
    int expectedState;
  };
  const std::vector<Case> cases = {
      {"the default speeds keep a gentle push at state 0", 11.0f, {0.3f, 0.3f}, 0},
      {"a run speed below the walk speed makes it state 1", 5.0f, {0.3f, 0.3f}, 1},
      {"half way on one axis is not slow", 5.0f, {0.0f, 0.5f}, 0},
  };
  AddGround();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestSoldier soldier = BuildTestSoldier(engine, {0.0f, 0.0f, 0.0f});
    soldier.controller->runSpeed = c.runSpeed;
    Step(10);
    GameSettings::moveDirection = c.stick;
    Step(3);
    EXPECT_EQ(soldier.controller->movementState, c.expectedState);
    EXPECT_EQ(soldier.controller->isSprintingSlowly, c.expectedState == 1);
    engine.Destroy(soldier.root);
    GameSettings::moveDirection = {0.0f, 0.0f};
    Step();
  }
}

TEST_F(Movement, ALandingHurtsOnlyMoreThanTenUnitsBelowTheFallStartAndCostsTheWholeHeight) {
  struct Case {
    float dropHeight;
    int expectedDamage;  // 0: no damage call
  };
  const std::vector<Case> cases = {{10.0f, 0}, {10.5f, 10}, {14.9f, 14}};
  AddGround();
  for (const Case& c : cases) {
    SCOPED_TRACE("a drop of " + std::to_string(c.dropHeight));
    engine::ScopedLogCapture capture;
    TestSoldier soldier = BuildTestSoldier(engine, {0.0f, c.dropHeight, 0.0f});
    std::vector<std::array<int, 3>> damage;
    soldier.controller->applyDamage = [&](const std::array<int, 3>& values) { damage.push_back(values); };
    Step();
    EXPECT_TRUE(soldier.controller->falling);
    EXPECT_EQ(soldier.controller->movementState, 3);
    StepUntilGrounded(soldier);
    Step();
    EXPECT_FALSE(soldier.controller->falling);
    if (c.expectedDamage == 0) {
      EXPECT_TRUE(damage.empty());
      EXPECT_FALSE(capture.Contains("Ouch!"));
      EXPECT_FLOAT_EQ(soldier.controller->fallSlowDown, 1.0f);
    } else {
      ASSERT_EQ(damage.size(), 1u);
      EXPECT_EQ(damage[0], (std::array<int, 3>{-c.expectedDamage, -35, -1}));
      EXPECT_TRUE(capture.Contains(engine::LogLevel::Info, "Ouch! Fell " + std::to_string(c.expectedDamage) + "."));
      EXPECT_LT(soldier.controller->fallSlowDown, 0.5f) << "a hard landing slows the soldier";
      EXPECT_GT(soldier.controller->firstPersonViewRotation.z, 5.0f) << "and rolls the view";
    }
    engine.Destroy(soldier.root);
    Step();
  }
}

TEST_F(Movement, AHitsSlowDownRecoversATwelfthOfTheWayEachSixtiethOfASecond) {
  AddGround();
  TestSoldier soldier = BuildTestSoldier(engine, {0.0f, 0.0f, 0.0f});
  GameSettings::moveDirection = {0.0f, 1.0f};
  Step(60);
  ASSERT_NEAR(soldier.capsule->velocity().z, 9.0f, 0.05f);

  soldier.controller->fallSlowDown = 0.5f;  // what a hit does
  Step();
  const float recovered = 0.5f + 0.5f * (5.0f / 60.0f);
  EXPECT_NEAR(soldier.controller->fallSlowDown, recovered, 1e-5f);
  EXPECT_LT(soldier.capsule->velocity().z, 9.0f * recovered + 0.05f) << "the input factor is multiplied by it";
  Step(5);
  EXPECT_LT(soldier.capsule->velocity().z, 8.0f) << "still slowed a tenth of a second later";
  Step(54);
  EXPECT_GT(soldier.controller->fallSlowDown, 0.99f);
  EXPECT_NEAR(soldier.capsule->velocity().z, 9.0f, 0.1f);
}

TEST_F(Movement, AJumpPressedInTheAirIsCarriedOutOnTheNextGroundedFrame) {
  AddGround();
  TestSoldier soldier = BuildTestSoldier(engine, {0.0f, 3.0f, 0.0f});
  Step(3);
  ASSERT_FALSE(soldier.controller->isGrounded);
  GameSettings::mobileJumping = true;
  Step(5);
  EXPECT_TRUE(GameSettings::mobileJumping) << "the request waits in the air";
  int jumpFrame = -1;
  for (int i = 0; i < 120 && jumpFrame < 0; ++i) {
    Step();
    if (soldier.controller->movementState == 5) jumpFrame = i;
  }
  ASSERT_GE(jumpFrame, 0) << "the soldier jumped after landing";
  EXPECT_FALSE(GameSettings::mobileJumping);
  const float takeOff = soldier.position().y;
  Step(10);
  EXPECT_GT(soldier.position().y, takeOff + 0.8f) << "8 units per second upwards";
  EXPECT_EQ(soldier.controller->movementState, 3);
}

TEST(LadderDirection, ForwardInputClimbsDownOnlyWhileTheCameraLooksBelowOrAtTheThreshold) {
  struct Case {
    float forwardY;
    bool up;
  };
  for (const Case c :
       {Case{0.0f, true}, Case{0.5f, true}, Case{-0.39f, true}, Case{-0.4f, false}, Case{-0.9f, false}}) {
    EXPECT_EQ(FPSController::ClimbsUpwards(c.forwardY), c.up) << "camera forward y " << c.forwardY;
  }
}

TEST_F(Movement, ForwardInputOnALadderClimbsUpLookingLevelAndDownLookingDown) {
  AddGround();
  engine::GameObject* ladder = AddWallWithLadder();
  struct Case {
    const char* name;
    float pitch;  // degrees, positive looks up
    bool climbsUp;
  };
  const std::vector<Case> cases = {
      {"looking level", 0.0f, true},
      {"looking slightly down", -20.0f, true},
      {"looking down", -45.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestSoldier soldier = BuildTestSoldier(engine, {0.0f, 2.5f, 3.5f});
    soldier.cameraLook->rotationY = c.pitch;
    Step(2);
    ASSERT_EQ(soldier.controller->currentLadder.Get(), ladder) << "mounted on entering the volume";
    EXPECT_EQ(soldier.controller->movementState, 4);
    const float start = soldier.position().y;
    GameSettings::moveDirection = {0.0f, 1.0f};
    Step(15);
    const float climbed = soldier.position().y - start;
    EXPECT_NEAR(std::fabs(climbed), 6.5f * 0.25f, 0.3f) << "at the ladder speed";
    EXPECT_EQ(climbed > 0.0f, c.climbsUp);
    EXPECT_NEAR(soldier.controller->fallStartLevel, soldier.position().y, 0.2f) << "a climb never counts as a fall";
    GameSettings::moveDirection = {0.0f, 0.0f};
    engine.Destroy(soldier.root);
    Step();
  }
}

TEST_F(Movement, TurningAwayLetsGoOfTheLadderWhichMountsAgainOnlyAfterLeavingItsVolume) {
  AddGround();
  engine::GameObject* ladder = AddWallWithLadder();
  TestSoldier soldier = BuildTestSoldier(engine, {0.0f, 0.0f, 3.2f});
  Step(5);
  ASSERT_EQ(soldier.controller->currentLadder.Get(), ladder);

  GameSettings::lookDirection = {120.0f, 0.0f};  // half a turn at a sensitivity of 1.5
  Step();
  GameSettings::lookDirection = {0.0f, 0.0f};
  Step();
  EXPECT_EQ(soldier.controller->currentLadder.Get(), nullptr) << "facing away lets go";
  GameSettings::lookDirection = {120.0f, 0.0f};  // facing the ladder again, still inside
  Step();
  GameSettings::lookDirection = {0.0f, 0.0f};
  Step(5);
  EXPECT_EQ(soldier.controller->currentLadder.Get(), nullptr) << "no mounting without leaving the volume";

  GameSettings::moveDirection = {0.0f, -1.0f};  // back out of the volume
  Step(30);
  GameSettings::moveDirection = {0.0f, 1.0f};  // and in again
  bool mounted = false;
  for (int i = 0; i < 60 && !mounted; ++i) {
    Step();
    mounted = soldier.controller->currentLadder.Get() == ladder;
  }
  EXPECT_TRUE(mounted);
}

TEST_F(Movement, TheJumpKeyOnALadderJumpsUpAndBackOffIt) {
  AddGround();
  AddWallWithLadder();
  TestSoldier soldier = BuildTestSoldier(engine, {0.0f, 2.0f, 3.5f});
  Step(3);
  ASSERT_TRUE(soldier.controller->currentLadder);
  engine::Input::Of(engine).PressKey(engine::KeyCode::Space);
  Step();
  EXPECT_FALSE(soldier.controller->currentLadder);
  EXPECT_NEAR(soldier.controller->moveDirection.z, -3.5f, 0.01f) << "back, away from the wall";
  EXPECT_GT(soldier.controller->moveDirection.y, 7.0f);
  engine::Input::Of(engine).ReleaseKey(engine::KeyCode::Space);
  Step(10);
  EXPECT_LT(soldier.position().z, 3.0f);
}

TEST_F(Movement, ACrouchedSoldierStandsUpOnJumpOnlyWithRoomAboveHim) {
  AddGround();
  TestSoldier soldier = BuildTestSoldier(engine, {0.0f, 0.0f, 0.0f});
  Step(5);
  soldier.controller->SetCrouching(true);
  Step(60);
  EXPECT_NEAR(soldier.capsule->height(), 2.0f / 1.5f, 1e-5f);
  EXPECT_NEAR(soldier.capsule->center().y, 1.0f / 1.5f, 1e-5f);
  EXPECT_NEAR(soldier.rig->localPosition().y, 1.7f / 1.5f, 0.011f);
  EXPECT_EQ(soldier.controller->movementState, 2);

  engine::GameObject* ceiling = AddBlock(engine, "Ceiling", {0.0f, 2.0f, 0.0f}, {4.0f, 0.2f, 4.0f});
  Step();
  EXPECT_FALSE(soldier.controller->CanGetUp());
  GameSettings::mobileJumping = true;
  Step();
  EXPECT_TRUE(soldier.controller->isCrouching) << "no room to stand";
  EXPECT_FALSE(GameSettings::mobileJumping);
  EXPECT_NE(soldier.controller->movementState, 5) << "and no jump either";

  engine.Destroy(ceiling);
  Step();
  EXPECT_TRUE(soldier.controller->CanGetUp());
  GameSettings::mobileJumping = true;
  Step(60);
  EXPECT_FALSE(soldier.controller->isCrouching);
  EXPECT_NEAR(soldier.capsule->height(), 2.0f, 1e-5f);
  EXPECT_NEAR(soldier.rig->localPosition().y, 1.7f, 0.011f);
}

TEST_F(Movement, AnOpenMenuStopsTheInputAndADeadBodyComesToRest) {
  AddGround();
  TestSoldier soldier = BuildTestSoldier(engine, {0.0f, 0.0f, 0.0f});
  GameSettings::moveDirection = {0.0f, 1.0f};
  Step(30);
  GameSettings::menuOpened = true;
  Step(30);
  EXPECT_LT(soldier.capsule->velocity().z, 0.01f);
  EXPECT_EQ(soldier.controller->inputYSet, 0.0f);
  GameSettings::menuOpened = false;
  Step(30);
  ASSERT_GT(soldier.capsule->velocity().z, 8.0f);

  bool dead = true;
  soldier.controller->isKilled = [&] { return dead; };
  Step();
  EXPECT_GT(soldier.capsule->velocity().z, 8.0f) << "the body keeps its speed at first";
  Step(240);
  EXPECT_LT(soldier.capsule->velocity().z, 0.1f) << "then comes to rest";
  EXPECT_FALSE(soldier.controller->isMoving);
}

TEST_F(Movement, ThePlayerCameraDrawsDefaultLayerObjectsOnlyWithin110Units) {
  TestSoldier soldier = BuildTestSoldier(engine, {0.0f, 0.0f, 0.0f});
  Step();
  const auto& distances = soldier.camera->gameObject().GetComponent<engine::Camera>()->layerCullDistances;
  EXPECT_FLOAT_EQ(distances[0], 110.0f);
  for (size_t layer = 1; layer < distances.size(); ++layer) EXPECT_FLOAT_EQ(distances[layer], 0.0f);
  EXPECT_EQ(soldier.controller->camerCul, distances);
}

TEST_F(Movement, WaterLogsTheHeadTipGoingUnderAndComingOutAndNothingElse) {
  engine::GameObject* water = AddBlock(engine, "Water", {0.0f, -1.5f, 0.0f}, {20.0f, 3.0f, 20.0f});
  water->GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
  water->AddComponent<WaterCheck>();
  auto addTip = [&](const char* name, float x) {
    engine::GameObject* tip = engine.CreateObject(name);
    tip->transform().SetPosition({x, 1.0f, 0.0f});
    tip->AddComponent<engine::SphereCollider>()->SetRadius(0.1f);
    return tip;
  };
  engine::GameObject* head = addTip("headTipColl", 0.0f);
  engine::GameObject* hand = addTip("Hand", 3.0f);
  engine::ScopedLogCapture capture;
  auto moveTo = [&](float height) {
    for (int i = 0; i < 10; ++i) {
      const float y = head->transform().position().y + (height - head->transform().position().y) * 0.3f;
      head->transform().SetPosition({0.0f, y, 0.0f});
      hand->transform().SetPosition({3.0f, y, 0.0f});
      engine.Frame(0.02);
    }
  };
  moveTo(-1.0f);
  EXPECT_EQ(capture.Count("yes head is over"), 1);
  EXPECT_EQ(capture.Count("yes head left"), 0);
  moveTo(1.0f);
  EXPECT_EQ(capture.Count("yes head is over"), 1);
  EXPECT_EQ(capture.Count("yes head left"), 1);
}
