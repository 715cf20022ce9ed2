// The capsule character controller: sweep and slide, steps, slopes, ledges, crouch.
#include <cmath>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

using engine::CollisionFlags;
using engine::HasFlag;

constexpr float kSkin = 0.03f;  // the controller keeps a small gap to surfaces

class CharacterControllerTest : public PhysicsTest {
 protected:
  // A ramp of the given angle rising towards +Z, its low edge at z = 2 on the floor.
  void Ramp(float degrees) {
    const float length = 20.0f;
    engine::BoxCollider* ramp = Box("Ramp", Vector3(0), Vector3(10.0f, 1.0f, length));
    ramp->transform().SetRotation(engine::math::Euler(-degrees, 0, 0));  // tilts +Z up
    // Put the top face's low edge at (y 0, z 2).
    const Vector3 lowEdgeLocal(0.0f, 0.5f, -length * 0.5f);
    const Vector3 lowEdge = ramp->transform().TransformPoint(lowEdgeLocal);
    ramp->transform().SetPosition(Vector3(0, 0, 2) - lowEdge);
  }
};

using CharacterControllers = CharacterControllerTest;

TEST_F(CharacterControllers, StandsOnTheFloorAndReportsGrounded) {
  Floor();
  engine::CharacterController* player = Character(Vector3(0, 1, 0));
  EXPECT_FALSE(player->isGrounded());
  Walk(*player, Vector3(0, -10, 0), 30);
  EXPECT_TRUE(player->isGrounded());
  EXPECT_EQ(player->collisionFlags(), CollisionFlags::Below);
  EXPECT_NEAR(player->transform().position().y, 0.0f, kSkin);
  EXPECT_NEAR(player->velocity().y, 0.0f, 1e-3f);
}

TEST_F(CharacterControllers, WalksIntoAWallAndSlidesAlongIt) {
  Floor();
  Box("Wall", Vector3(0, 1, 4), Vector3(50, 2, 1));  // near face at z = 3.5
  engine::CharacterController* player = Character(Vector3(0, 0, 0));
  Walk(*player, Vector3(0, -1, 0), 2);
  CollisionFlags flags = CollisionFlags::None;
  for (int i = 0; i < 60; ++i) {
    engine.Frame(1.0 / 60.0);
    flags = player->Move(Vector3(5, -1, 5) * engine.time().deltaTime());
  }
  const Vector3 p = player->transform().position();
  EXPECT_NEAR(p.z, 3.0f, kSkin);  // radius 0.5 from the face
  EXPECT_GT(p.x, 4.0f);           // kept sliding sideways
  EXPECT_TRUE(HasFlag(flags, CollisionFlags::Sides));
  EXPECT_TRUE(HasFlag(flags, CollisionFlags::Below));
  EXPECT_NEAR(player->velocity().x, 5.0f, 0.1f);
}

TEST_F(CharacterControllers, NeverTunnelsThroughAThinWallAtOneHundredUnitsPerSecond) {
  Floor();
  Box("Thin", Vector3(0, 1, 5), Vector3(50, 2, 0.05f));
  engine::CharacterController* player = Character(Vector3(0, 0, 0));
  Walk(*player, Vector3(0, -1, 100), 60);
  EXPECT_LT(player->transform().position().z, 5.0f - 0.5f + kSkin);
  EXPECT_GT(player->transform().position().z, 4.0f);
}

TEST_F(CharacterControllers, WalksOffALedgeAndIsNotGroundedUntilItLands) {
  Box("Ledge", Vector3(0, -0.5f, 0), Vector3(10, 1, 4));  // top at 0, edge at z = 2
  Floor(-5.0f, "Below");
  engine::CharacterController* player = Character(Vector3(0, 0, 0));
  Walk(*player, Vector3(0, -1, 0), 2);
  ASSERT_TRUE(player->isGrounded());

  // Walk forward with gravity until the ground is gone.
  float vertical = 0.0f;
  bool leftGround = false;
  for (int i = 0; i < 120 && !(leftGround && player->isGrounded()); ++i) {
    engine.Frame(1.0 / 60.0);
    const float dt = engine.time().deltaTime();
    vertical = player->isGrounded() ? -1.0f : vertical - 20.0f * dt;
    player->Move(Vector3(0, vertical, 6) * dt);
    if (!player->isGrounded()) leftGround = true;
    if (leftGround && !player->isGrounded()) {
      EXPECT_GT(player->transform().position().z, 1.5f);
    }
  }
  EXPECT_TRUE(leftGround);
  EXPECT_TRUE(player->isGrounded());
  EXPECT_NEAR(player->transform().position().y, -5.0f, kSkin);
}

TEST_F(CharacterControllers, ClimbsAStepUpToItsStepOffsetButNoHigher) {
  struct Case {
    float stepHeight;
    bool climbs;
  };
  for (const Case c : {Case{0.25f, true}, Case{0.45f, false}}) {
    SCOPED_TRACE(c.stepHeight);
    engine::Engine fresh;
    engine::GameObject* floor = fresh.CreateObject("Floor");
    floor->transform().SetPosition(Vector3(0, -0.5f, 0));
    floor->AddComponent<engine::BoxCollider>()->SetSize(Vector3(100, 1, 100));
    engine::GameObject* step = fresh.CreateObject("Step");
    step->transform().SetPosition(Vector3(0, c.stepHeight * 0.5f, 5));
    step->AddComponent<engine::BoxCollider>()->SetSize(Vector3(10, c.stepHeight, 4));  // front at z = 3
    engine::GameObject* body = fresh.CreateObject("Player");
    auto* player = body->AddComponent<engine::CharacterController>();
    player->SetCenter(Vector3(0, 1, 0));
    player->stepOffset = 0.3f;
    for (int i = 0; i < 90; ++i) {
      fresh.Frame(1.0 / 60.0);
      player->Move(Vector3(0, -2, 4) * fresh.time().deltaTime());
    }
    const Vector3 p = body->transform().position();
    if (c.climbs) {
      EXPECT_GT(p.z, 4.0f);
      EXPECT_NEAR(p.y, c.stepHeight, kSkin);
    } else {
      EXPECT_NEAR(p.z, 2.5f, kSkin);
      EXPECT_NEAR(p.y, 0.0f, kSkin);
    }
    EXPECT_TRUE(player->isGrounded());
  }
}

TEST_F(CharacterControllers, WalksUpASlopeBelowItsLimitAndStandsStillOnIt) {
  Floor();
  Ramp(30.0f);
  engine::CharacterController* player = Character(Vector3(0, 0, 0));
  Walk(*player, Vector3(0, -3, 5), 120);  // two seconds: 10 units along
  const Vector3 p = player->transform().position();
  EXPECT_GT(p.z, 8.0f);
  EXPECT_NEAR(p.y, (p.z - 2.0f) * std::tan(30.0f * engine::math::kDeg2Rad), 0.1f);
  EXPECT_TRUE(player->isGrounded());

  // Standing: only a push down, and the capsule stays where it is.
  Walk(*player, Vector3(0, -3, 0), 60);
  EXPECT_NEAR(player->transform().position().z, p.z, 0.02f);
  EXPECT_NEAR(player->transform().position().y, p.y, 0.02f);
}

TEST_F(CharacterControllers, CannotClimbASlopeSteeperThanItsLimit) {
  Floor();
  Ramp(60.0f);
  engine::CharacterController* player = Character(Vector3(0, 0, 0));
  player->slopeLimit = 45.0f;
  Walk(*player, Vector3(0, -3, 5), 120);
  const Vector3 p = player->transform().position();
  EXPECT_LT(p.y, 0.35f);  // at most the step offset's worth up the foot of the ramp
  EXPECT_LT(p.z, 2.5f);
}

TEST_F(CharacterControllers, FastMotionUpAGentleSlopeStillClimbs) {
  Floor();
  Ramp(20.0f);
  engine::CharacterController* player = Character(Vector3(0, 0, 0));
  Walk(*player, Vector3(0, -3, 30), 20);
  EXPECT_GT(player->transform().position().z, 5.0f);
  EXPECT_GT(player->transform().position().y, 1.0f);
}

TEST_F(CharacterControllers, ShrinksForACrouchAndGrowsBack) {
  Floor();
  Box("Bar", Vector3(0, 2.0f, 5), Vector3(10, 1, 1));  // underside at 1.5
  engine::CharacterController* player = Character(Vector3(0, 0, 0));

  Walk(*player, Vector3(0, -2, 5), 60);
  EXPECT_NEAR(player->transform().position().z, 4.5f - 0.5f, kSkin);  // blocked standing

  player->SetHeight(2.0f / 1.5f);
  player->SetCenter(Vector3(0, player->height() * 0.5f, 0));
  // The crouched capsule's top is at the new height: a ray from above finds it.
  auto top = world().Raycast(Vector3(0, 5, 4.0f), engine::math::kDown);
  ASSERT_TRUE(top.has_value());
  EXPECT_EQ(top->collider, player);
  EXPECT_NEAR(top->point.y, 2.0f / 1.5f, kSkin);

  Walk(*player, Vector3(0, -2, 5), 60);
  EXPECT_GT(player->transform().position().z, 7.0f);  // passed under the bar

  player->SetHeight(2.0f);
  player->SetCenter(Vector3(0, 1, 0));
  top = world().Raycast(Vector3(0, 5, player->transform().position().z), engine::math::kDown);
  ASSERT_TRUE(top.has_value());
  EXPECT_NEAR(top->point.y, 2.0f, kSkin);
}

TEST_F(CharacterControllers, TheStandUpSphereCastAndTheGroundProbeIgnoreTheOwnCapsule) {
  Floor();
  engine::CharacterController* player = Character(Vector3(0, 0, 0));
  player->gameObject().layer = engine::LayerMask::kIgnoreRaycastLayer;
  Walk(*player, Vector3(0, -1, 0), 2);
  const Vector3 root = player->transform().position();
  const float rayDistance = player->height() * 0.5f + player->radius();

  // Ground probe: straight down from the feet.
  auto ground = world().Raycast(root, engine::math::kDown, rayDistance);
  ASSERT_TRUE(ground.has_value());
  EXPECT_EQ(ground->collider->gameObject().name, "Floor");
  EXPECT_NEAR(engine::math::Angle(ground->normal, engine::math::kUp), 0.0f, 0.1f);

  // Stand-up test: nothing above, then a low ceiling 1.8 above the feet.
  EXPECT_FALSE(world().SphereCast(root, player->radius() + 0.05f, engine::math::kUp, rayDistance).has_value());
  Box("Ceiling", Vector3(0, 2.3f, 0), Vector3(10, 1, 10));
  auto above = world().SphereCast(root, player->radius() + 0.05f, engine::math::kUp, rayDistance);
  ASSERT_TRUE(above.has_value());
  EXPECT_EQ(above->collider->gameObject().name, "Ceiling");
  EXPECT_NEAR(above->point.y, 1.8f, kSkin);
  EXPECT_LT(engine::math::Distance(above->point, root), 2.3f);
}

TEST_F(CharacterControllers, HitsTheCeilingAboveWhenJumping) {
  Floor();
  Box("Ceiling", Vector3(0, 3.5f, 0), Vector3(10, 1, 10));  // underside at 3
  engine::CharacterController* player = Character(Vector3(0, 0, 0));
  Walk(*player, Vector3(0, -1, 0), 2);
  engine.Frame(1.0 / 60.0);
  const CollisionFlags flags = player->Move(Vector3(0, 2, 0));
  EXPECT_EQ(flags, CollisionFlags::Above);
  EXPECT_FALSE(player->isGrounded());
  EXPECT_NEAR(player->transform().position().y, 1.0f, kSkin);
}

TEST_F(CharacterControllers, IsPushedOutOfAColliderThatMovesIntoIt) {
  Floor();
  engine::CharacterController* player = Character(Vector3(0, 0, 0));
  Walk(*player, Vector3(0, -1, 0), 2);
  engine::BoxCollider* door = Box("Door", Vector3(0, 1, 5), Vector3(4, 2, 1));
  door->transform().SetPosition(Vector3(0, 1, 0.6f));  // near face at 0.1: inside the capsule
  Walk(*player, Vector3(0, -1, 0), 3);
  EXPECT_LT(player->transform().position().z, 0.1f - 0.5f + kSkin);
  EXPECT_TRUE(player->isGrounded());
}

TEST_F(CharacterControllers, OtherControllersBlockButTriggersDoNot) {
  Floor();
  Box("Water", Vector3(0, 1, 3), Vector3(10, 2, 1), true);
  Character(Vector3(0, 0, 6), "Other");
  engine::CharacterController* player = Character(Vector3(0, 0, 0));
  Walk(*player, Vector3(0, -1, 5), 90);
  EXPECT_NEAR(player->transform().position().z, 5.0f, kSkin);
}

TEST_F(CharacterControllers, MoveWhileDisabledIsIgnoredWithAWarning) {
  engine::ScopedLogCapture log;
  engine::CharacterController* player = Character(Vector3(0, 0, 0));
  player->SetEnabled(false);
  EXPECT_EQ(player->Move(Vector3(1, 0, 0)), CollisionFlags::None);
  EXPECT_EQ(player->transform().position(), Vector3(0));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "CharacterController.Move on 'Player' while disabled"));
}

}  // namespace
}  // namespace physics_test
