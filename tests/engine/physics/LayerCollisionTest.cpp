// The layer collision matrix and collision exits.
#include "PhysicsFixture.h"

namespace physics_test {
namespace {

constexpr int kRocketLayer = 9;
constexpr int kBodyLayer = 10;

// Tests set the layer matrix, let a ball fall or fly, and read the ContactLog on the ball or the
// floor. A log must be attached before the contact it is meant to count.
class LayerCollisions : public PhysicsTest {
 protected:
  // A ball on the given layer, falling from 3 units onto a floor on the default layer.
  ContactLog* FallingBall(int layer) {
    engine::SphereCollider* ball = Sphere("Ball", Vector3(0, 3, 0), 0.25f);
    ball->gameObject().layer = layer;
    ball->gameObject().AddComponent<engine::Rigidbody>();
    // Returns the log and not the ball, since the tests reach the ball through the log's
    // gameObject.
    return ball->gameObject().AddComponent<ContactLog>();
  }
  void Run(int steps) {
    for (int i = 0; i < steps; ++i) engine.Frame(0.02);
  }
};

TEST_F(LayerCollisions, TheMatrixIsSymmetricAndIgnoresLayersOutOfRange) {
  EXPECT_FALSE(world().GetIgnoreLayerCollision(kRocketLayer, kBodyLayer));
  world().IgnoreLayerCollision(kRocketLayer, kBodyLayer);
  // Read back with the layers swapped, which shows that setting one order sets both.
  EXPECT_TRUE(world().GetIgnoreLayerCollision(kBodyLayer, kRocketLayer));
  EXPECT_FALSE(world().GetIgnoreLayerCollision(kRocketLayer, kRocketLayer));
  // Layer 40 is out of range: the call changes nothing, and the query answers false.
  world().IgnoreLayerCollision(kRocketLayer, 40);
  EXPECT_FALSE(world().GetIgnoreLayerCollision(kRocketLayer, 40));
  // Passing false turns collision back on, again through the swapped order.
  world().IgnoreLayerCollision(kBodyLayer, kRocketLayer, false);
  EXPECT_FALSE(world().GetIgnoreLayerCollision(kRocketLayer, kBodyLayer));
}

TEST_F(LayerCollisions, ABallFallsThroughAFloorWhoseLayerItIgnores) {
  for (bool ignored : {false, true}) {
    SCOPED_TRACE(ignored ? "ignored" : "colliding");
    // Each case gets its own engine and therefore its own matrix, so the ignored pair cannot leak
    // into another run.
    engine::Engine fresh;
    engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(fresh);
    physics.IgnoreLayerCollision(kRocketLayer, engine::LayerMask::kDefaultLayer, ignored);
    engine::GameObject* floor = fresh.CreateObject("Floor");
    floor->transform().SetPosition(Vector3(0, -0.5f, 0));
    floor->AddComponent<engine::BoxCollider>()->SetSize(Vector3(20, 1, 20));
    engine::GameObject* ball = fresh.CreateObject("Ball");
    ball->layer = kRocketLayer;
    ball->transform().SetPosition(Vector3(0, 3, 0));
    ball->AddComponent<engine::SphereCollider>()->SetRadius(0.25f);
    ball->AddComponent<engine::Rigidbody>();
    ContactLog* log = ball->AddComponent<ContactLog>();
    for (int i = 0; i < 100; ++i) fresh.Frame(0.02);
    // A ball at rest keeps touching the floor for many frames, yet enter must be counted once.
    EXPECT_EQ(log->Count("collision"), ignored ? 0 : 1);
    if (ignored) {
      EXPECT_LT(ball->transform().position().y, -5.0f);
    } else {
      // The centre of a resting ball is one radius, 0.25, above the floor.
      EXPECT_NEAR(ball->transform().position().y, 0.25f, 0.1f);
    }
  }
}

TEST_F(LayerCollisions, TriggersHonourTheMatrixToo) {
  // The trigger spans y = 0.5 to 1.5, right in the ball's path down to the floor.
  Box("Water", Vector3(0, 1, 0), Vector3(4, 1, 4), true)->gameObject().layer = kBodyLayer;
  world().IgnoreLayerCollision(kRocketLayer, kBodyLayer);
  ContactLog* ball = FallingBall(kRocketLayer);
  Floor();
  Run(100);
  EXPECT_EQ(ball->Count("enter"), 0);
  EXPECT_EQ(ball->Count("collision"), 1);  // the floor's layer still collides
}

TEST_F(LayerCollisions, IgnoringALayerWhileTouchingPartsThePairWithAnExit) {
  Floor();
  ContactLog* ball = FallingBall(kRocketLayer);
  Run(100);
  ASSERT_EQ(ball->Count("collision"), 1);
  // The ball is lying on the floor at this point, so the exit has to come from the matrix change
  // and not from the ball moving away. The ball must also start falling again from rest.
  world().IgnoreLayerCollision(kRocketLayer, engine::LayerMask::kDefaultLayer);
  Run(50);
  EXPECT_EQ(ball->Count("collision exit"), 1);
  // The floor's underside is at -1, so the centre is already below the whole slab.
  EXPECT_LT(ball->gameObject().transform().position().y, -1.0f);  // falls through now
}

TEST_F(LayerCollisions, ABodyBouncingOffSendsEnterThenExitToBothSides) {
  ContactLog* floor = Floor()->gameObject().AddComponent<ContactLog>();
  engine::SphereCollider* ball = Sphere("Ball", Vector3(0, 0.3f, 0), 0.25f);
  auto* body = ball->gameObject().AddComponent<engine::Rigidbody>();
  // Without gravity the ball moves by the velocities set here and by the contact alone, so nothing
  // pulls it back for a second enter.
  body->useGravity = false;
  // The ball's underside starts 0.05 above the floor and moves 0.06 per 0.02 s, so contact comes
  // almost at once.
  body->SetVelocity(Vector3(0, -3, 0));
  ContactLog* log = ball->gameObject().AddComponent<ContactLog>();
  Run(5);
  ASSERT_EQ(log->Count("collision"), 1);
  body->SetVelocity(Vector3(0, 10, 0));  // away, never to return
  Run(20);
  // An exact count rules out repeated enters, and asserting it guards the index below.
  ASSERT_EQ(log->entries.size(), 2u);
  EXPECT_EQ(log->entries[1].what, "collision exit");
  EXPECT_EQ(log->entries[1].other, "Floor");
  EXPECT_EQ(floor->Count("collision exit"), 1);
}

TEST_F(LayerCollisions, DestroyingATouchingBodySendsTheCollisionExitAtOnce) {
  ContactLog* floor = Floor()->gameObject().AddComponent<ContactLog>();
  ContactLog* ball = FallingBall(engine::LayerMask::kDefaultLayer);
  Run(100);
  ASSERT_EQ(floor->Count("collision"), 1);
  engine.Destroy(&ball->gameObject());
  // Destruction completes at the end of this frame, and the exit must arrive within it. The
  // floor's log is read because the ball's own log goes with the ball.
  engine.Frame(0.02);
  EXPECT_EQ(floor->Count("collision exit"), 1);
}

}  // namespace
}  // namespace physics_test
