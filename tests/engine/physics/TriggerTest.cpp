// Trigger volumes: enter and exit for controllers, rigid bodies and moving colliders.
#include "PhysicsFixture.h"

namespace physics_test {
namespace {

// Checks that trigger volumes report one enter and one exit for each visitor, whatever makes it
// move or vanish. A ContactLog on the volume, and in some cases on the visitor, collects the
// events while frames run, and the tests then read the entries in order. The last case uses no
// frames: it moves a parent object and queries the world directly.
class Triggers : public PhysicsTest {
 protected:
  // A ladder-like volume across the path at z = 5.
  ContactLog* Volume(const std::string& name = "Ladder") {
    // Spans z from 4.5 to 5.5 and y from 0 to 2, so something walking along the floor has to pass
    // through it.
    engine::BoxCollider* volume = Box(name, Vector3(0, 1, 5), Vector3(4, 2, 1), true);
    return volume->gameObject().AddComponent<ContactLog>();
  }
};

TEST_F(Triggers, ACharacterWalkingThroughSeesEnterAndExitOnceEach) {
  Floor();
  ContactLog* ladder = Volume();
  engine::CharacterController* player = Character(Vector3(0, 0, 0));
  ContactLog* playerLog = player->gameObject().AddComponent<ContactLog>();
  Walk(*player, Vector3(0, -1, 5), 60);  // into the volume: z = 5
  EXPECT_EQ(ladder->Count("enter"), 1);
  EXPECT_EQ(ladder->Count("exit"), 0);
  Walk(*player, Vector3(0, -1, 5), 60);  // and out: z = 10
  // The size is asserted before indexing. It also rules out repeated enters during the many frames
  // spent inside.
  ASSERT_EQ(ladder->entries.size(), 2u);
  EXPECT_EQ(ladder->entries[0].what, "enter");
  EXPECT_EQ(ladder->entries[0].other, "Player");
  EXPECT_EQ(ladder->entries[1].what, "exit");
  ASSERT_EQ(playerLog->entries.size(), 2u);
  EXPECT_EQ(playerLog->entries[0].other, "Ladder");
  EXPECT_EQ(playerLog->Count("exit"), 1);
  // Passing through a trigger must not show up as a solid collision as well.
  EXPECT_EQ(playerLog->Count("collision"), 0);
}

TEST_F(Triggers, ARigidBodyFallingThroughSeesEnterAndExit) {
  ContactLog* water = Box("Water", Vector3(0, 5, 0), Vector3(10, 2, 10), true)->gameObject().AddComponent<ContactLog>();
  // The water spans y from 4 to 6, so the ball touches it at a centre height of 6.5 and leaves at
  // 3.5. That takes about 1.15 s of falling, well within the 2 s simulated.
  engine::SphereCollider* ball = Sphere("Ball", Vector3(0, 10, 0), 0.5f);
  ball->gameObject().AddComponent<engine::Rigidbody>();
  for (int i = 0; i < 100; ++i) engine.Frame(0.02);  // falls about 49 units
  ASSERT_EQ(water->entries.size(), 2u);
  EXPECT_EQ(water->entries[0].what, "enter");
  EXPECT_EQ(water->entries[1].what, "exit");
}

TEST_F(Triggers, AMovingColliderCrossingATriggerIsReportedButStillOnesAreNot) {
  ContactLog* water = Volume("Water");
  Box("Rock", Vector3(0, 1, 5), Vector3(0.5f));  // inside from the start, never moves
  engine::SphereCollider* head = Sphere("headTipColl", Vector3(0, 1, 0), 0.2f);
  // One unit per frame with a radius of 0.2: at z = 4 and z = 6 the sphere is clear of the volume,
  // so it overlaps in a single frame, z = 5. There is no Rigidbody; setting the transform is the
  // only motion.
  for (int i = 0; i <= 10; ++i) {
    head->transform().SetPosition(Vector3(0, 1, static_cast<float>(i)));
    engine.Frame(0.02);
  }
  // Two entries, both for the moving sphere, also prove that the Rock was not reported.
  ASSERT_EQ(water->entries.size(), 2u);
  EXPECT_EQ(water->entries[0].other, "headTipColl");
  EXPECT_EQ(water->entries[1].what, "exit");
}

TEST_F(Triggers, AnObjectInsideThatIsDisabledOrDestroyedExits) {
  for (const char* how : {"deactivate", "disable collider", "destroy", "trigger disabled"}) {
    SCOPED_TRACE(how);
    engine::Engine fresh;
    engine::GameObject* volume = fresh.CreateObject("Ladder");
    volume->transform().SetPosition(Vector3(0, 0, 5));
    auto* volumeBox = volume->AddComponent<engine::BoxCollider>();
    volumeBox->SetSize(Vector3(4));
    volumeBox->SetIsTrigger(true);
    ContactLog* volumeLog = volume->AddComponent<ContactLog>();
    engine::GameObject* visitor = fresh.CreateObject("Visitor");
    auto* sphere = visitor->AddComponent<engine::SphereCollider>();
    // Without gravity the visitor stays at the centre, so the step chosen below is the only reason
    // for an exit.
    visitor->AddComponent<engine::Rigidbody>()->useGravity = false;
    ContactLog* visitorLog = visitor->AddComponent<ContactLog>();
    visitor->transform().SetPosition(Vector3(0, 0, 5));
    fresh.Frame(0.02);
    ASSERT_EQ(volumeLog->Count("enter"), 1);

    const std::string way = how;
    if (way == "deactivate") visitor->SetActive(false);
    if (way == "disable collider") sphere->SetEnabled(false);
    if (way == "destroy") fresh.Destroy(visitor);
    if (way == "trigger disabled") volumeBox->SetEnabled(false);
    fresh.Frame(0.02);
    // The second frame would expose an exit that is sent again, or an enter that comes back.
    fresh.Frame(0.02);
    EXPECT_EQ(volumeLog->Count("enter"), 1);
    EXPECT_EQ(volumeLog->Count("exit"), 1);
    // The visitor's other components hear of it while they are still active.
    if (way != "destroy") {
      // Deactivating the visitor silences its own log too, hence 0; switching off just one
      // collider leaves the log active, hence 1. After destroy the log pointer must not be used.
      EXPECT_EQ(visitorLog->Count("exit"), way == "deactivate" ? 0 : 1);
    }
  }
}

TEST_F(Triggers, HitZonesRideOnAMovingSoldierAndAreFoundByRays) {
  engine::GameObject* soldier = engine.CreateObject("Soldier");
  // Keeps the soldier's capsule out of queries that use the default layers; otherwise it could be
  // hit in place of the head.
  soldier->layer = engine::LayerMask::kIgnoreRaycastLayer;
  auto* capsule = soldier->AddComponent<engine::CharacterController>();
  capsule->SetCenter(Vector3(0, 1, 0));
  engine::GameObject* head = engine.CreateObject("Head", &soldier->transform());
  head->transform().SetLocalPosition(Vector3(0, 1.8f, 0));
  auto* zone = head->AddComponent<engine::SphereCollider>();
  zone->SetRadius(0.2f);
  zone->SetIsTrigger(true);
  head->tag = "Body";

  // Moved after the zone was set up and with no frame in between, so the queries below must
  // already see the child at (3, 1.8, 10).
  soldier->transform().SetPosition(Vector3(3, 0, 10));
  auto hit = world().Raycast(Vector3(3, 1.8f, 0), engine::math::kForward, 500.0f);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider, zone);
  // The centre is 10 away and the radius is 0.2, so the surface is met at 9.8.
  EXPECT_NEAR(hit->distance, 9.8f, 0.01f);
  const auto nearby = world().OverlapSphere(Vector3(0, 0, 0), 50.0f);
  ASSERT_EQ(nearby.size(), 1u);  // the capsule is on layer 2
  EXPECT_TRUE(nearby[0]->CompareTag("Body"));
}

}  // namespace
}  // namespace physics_test
