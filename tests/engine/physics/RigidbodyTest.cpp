// Rigid bodies: forces, gravity, drag, frozen rotation, collision enter, repeatability.
#include "PhysicsFixture.h"

namespace physics_test {
namespace {

using engine::ForceMode;

// Steps rigid bodies through engine frames and checks velocity, position and contact reports
// against values worked out by hand. Each case sets up its bodies, lets Frame run the physics,
// then reads the results back. Cases that need several independent worlds build their own Engine,
// while the others use the one from the fixture. Contacts are noted by components attached before
// the first frame, and the last case compares two complete runs float by float.
class Rigidbodies : public PhysicsTest {
 protected:
  // Gravity is off, so the speed of the returned body comes from the forces or velocity a test
  // gives it. The body belongs to its game object; callers just borrow the pointer.
  engine::Rigidbody* Rocket(const Vector3& position, float mass, const std::string& name = "rocketLunched") {
    engine::SphereCollider* sphere = Sphere(name, position, 0.2f);
    auto* body = sphere->gameObject().AddComponent<engine::Rigidbody>();
    body->mass = mass;
    body->useGravity = false;
    return body;
  }
};

TEST_F(Rigidbodies, AForceOverOneStepGivesForceTimesStepOverMass) {
  // A push of 4000 for 0.02 s gives 80 / mass: mass 2 ends at 40 units/s, mass 0.5 at 160. The
  // tolerance scales with the result, so each mass is held to the same 0.1 percent.
  for (float mass : {1.0f, 2.0f, 5.0f, 0.5f}) {
    SCOPED_TRACE(mass);
    engine::Engine fresh;
    engine::GameObject* rocket = fresh.CreateObject("rocketLunched");
    rocket->AddComponent<engine::CapsuleCollider>()->SetDirection(engine::CapsuleCollider::Axis::Z);
    auto* body = rocket->AddComponent<engine::Rigidbody>();
    body->mass = mass;
    body->useGravity = true;  // gravity pulls down; the push is along forward
    body->AddForce(rocket->transform().forward() * 4000.0f);
    fresh.Frame(0.02);
    EXPECT_NEAR(body->velocity().z, 80.0f / mass, 1e-3f * 80.0f / mass);
    EXPECT_NEAR(body->velocity().y, -9.81f * 0.02f, 1e-4f);
    fresh.Frame(0.02);  // the force acted once
    EXPECT_NEAR(body->velocity().z, 80.0f / mass, 1e-3f * 80.0f / mass);
    // Velocity has to be updated before position within a step. With mass 1 both steps then move
    // 1.6, giving 3.2; moving with the old velocity would give 1.6 after two steps.
    EXPECT_NEAR(rocket->transform().position().z, 2.0f * 0.02f * 80.0f / mass, 1e-3f);
  }
}

TEST_F(Rigidbodies, EachForceModeChangesTheVelocityAsDocumented) {
  struct Case {
    ForceMode mode;
    float expectedSpeed;  // after one step, mass 4, vector of length 8
  };
  // Force uses both the step and the mass (0.04), Acceleration ignores the mass (0.16), Impulse
  // ignores the step (2) and VelocityChange ignores both (8). The four results differ, so two
  // swapped modes cannot pass.
  const Case cases[] = {{ForceMode::Force, 8.0f * 0.02f / 4.0f},
                        {ForceMode::Acceleration, 8.0f * 0.02f},
                        {ForceMode::Impulse, 8.0f / 4.0f},
                        {ForceMode::VelocityChange, 8.0f}};
  for (const Case& c : cases) {
    engine::Engine fresh;
    engine::GameObject* object = fresh.CreateObject("Body");
    object->AddComponent<engine::BoxCollider>();
    auto* body = object->AddComponent<engine::Rigidbody>();
    body->mass = 4.0f;
    body->useGravity = false;
    body->AddForce(Vector3(8, 0, 0), c.mode);
    fresh.Frame(0.02);
    EXPECT_NEAR(body->velocity().x, c.expectedSpeed, 1e-4f) << static_cast<int>(c.mode);
  }
}

TEST_F(Rigidbodies, ABodyFallsLandsAndRestsOnTheFloor) {
  Floor();
  engine::BoxCollider* crate = Box("Crate", Vector3(0, 3, 0));
  auto* body = crate->gameObject().AddComponent<engine::Rigidbody>();
  body->freezeRotation = true;
  ContactLog* log = crate->gameObject().AddComponent<ContactLog>();
  // One long frame first. Just the fact that the crate has dropped is checked, so the test does
  // not depend on how many steps such a frame is split into.
  engine.Frame(0.2);
  EXPECT_LT(crate->transform().position().y, 3.0f);
  for (int i = 0; i < 100; ++i) engine.Frame(0.02);
  EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.05f);
  EXPECT_NEAR(body->velocity().y, 0.0f, 0.05f);
  // Compared exactly, not within a tolerance: with freezeRotation set, the landing may not turn
  // the crate at all.
  EXPECT_EQ(crate->transform().rotation(), engine::math::kIdentity);
  EXPECT_EQ(log->Count("collision"), 1);  // resting does not flicker in and out
}

TEST_F(Rigidbodies, DragSlowsAndNoGravityFloats) {
  engine::Rigidbody* body = Rocket(Vector3(0), 1.0f);
  body->drag = 5.0f;
  body->SetVelocity(Vector3(10, 0, 0));
  engine.Frame(0.02);
  // Drag takes a linear share per step: 10 * (1 - 0.1) = 9. An exponential decay would give about
  // 9.048 and fail the tolerance.
  EXPECT_NEAR(body->velocity().x, 10.0f * (1.0f - 5.0f * 0.02f), 1e-3f);
  EXPECT_NEAR(body->velocity().y, 0.0f, 1e-6f);
}

TEST_F(Rigidbodies, ARigidBodyWithoutAColliderStillMoves) {
  engine::GameObject* object = engine.CreateObject("Loose");
  auto* body = object->AddComponent<engine::Rigidbody>();
  body->AddForce(Vector3(0, 0, 100), ForceMode::Force);
  engine.Frame(0.02);
  // 100 * 0.02 = 2 holds for a mass of 1, so this also pins the default mass, and the next check
  // pins gravity being on by default.
  EXPECT_NEAR(body->velocity().z, 2.0f, 1e-4f);
  EXPECT_NEAR(body->velocity().y, -9.81f * 0.02f, 1e-4f);
  EXPECT_NEAR(object->transform().position().z, 0.04f, 1e-4f);
}

TEST_F(Rigidbodies, ARocketHittingAWallGetsOneCollisionEnterWithTheContactPoint) {
  Box("Wall", Vector3(0, 0, 20), Vector3(10, 10, 0.5f));  // near face at z = 19.75
  auto* wallLog = engine.Find("Wall")->AddComponent<ContactLog>();
  // At 1.6 per step the centre would go from 19.2 to 20.8, while the sphere overlaps the wall only
  // between 19.55 and 20.45. The hit therefore has to be found along the path, not just at the end
  // of each step.
  engine::Rigidbody* rocket = Rocket(Vector3(0), 1.0f);
  auto* rocketLog = rocket->gameObject().AddComponent<ContactLog>();
  rocket->AddForce(rocket->transform().forward() * 4000.0f);  // 80 units/s: 1.6 per step
  for (int i = 0; i < 50; ++i) engine.Frame(0.02);

  // Stops the test here if nothing was recorded, because front() on an empty list is undefined.
  ASSERT_EQ(rocketLog->Count("collision"), 1);
  EXPECT_EQ(wallLog->Count("collision"), 1);
  const engine::Collision& hit = rocketLog->collisions.front();
  EXPECT_EQ(hit.gameObject->name, "Wall");
  // The wall has a collider but no Rigidbody, so the rocket's report carries none. The wall's own
  // report, checked further down, names the rocket's body.
  EXPECT_EQ(hit.rigidbody, nullptr);
  ASSERT_FALSE(hit.contacts.empty());
  EXPECT_NEAR(hit.contacts[0].point.z, 19.75f, 0.1f);
  EXPECT_NEAR(hit.contacts[0].normal.z, -1.0f, 0.05f);  // from the wall towards the rocket
  EXPECT_EQ(hit.contacts[0].thisCollider->gameObject().name, "rocketLunched");
  // Seen from the rocket this is the wall's velocity minus its own, 0 - 80 = -80, taken from
  // before the impact stopped it.
  EXPECT_GT(hit.relativeVelocity.z, -90.0f);
  EXPECT_LT(hit.relativeVelocity.z, -70.0f);
  const engine::Collision& seenByWall = wallLog->collisions.front();
  EXPECT_EQ(seenByWall.rigidbody, rocket);
  EXPECT_NEAR(seenByWall.contacts[0].normal.z, 1.0f, 0.05f);
}

// The way the game uses it: blast on the first collision, then go away.
struct BlastRecord {
  // Kept outside the component, so the results can still be read after the rocket and its Exploder
  // are gone.
  int hits = 0;
  std::vector<std::string> reached;
};

class Exploder : public engine::Component {
 public:
  // Does not take ownership: the record must outlive every frame in which the component can still
  // collide.
  explicit Exploder(BlastRecord* record) : record_(record) {}
  void OnCollisionEnter(const engine::Collision&) override {
    ++record_->hits;
    // The query has to come before Destroy, while the rocket is still in place. It covers all
    // layers and also returns triggers and the rocket's own collider.
    const auto blast =
        engine::PhysicsWorld::Of(engine()).OverlapSphere(transform().position(), 3.0f, engine::LayerMask::kAllLayers);
    for (engine::Collider* c : blast) record_->reached.push_back(c->gameObject().name);
    engine().Destroy(&gameObject());
  }

 private:
  BlastRecord* record_;
};

TEST_F(Rigidbodies, ARocketThatDestroysItselfOnItsFirstCollisionFindsWhatItsBlastReaches) {
  Box("Wall", Vector3(0, 0, 10), Vector3(10, 10, 0.5f));
  Box("Body", Vector3(1.5f, 0, 9), Vector3(0.5f), true)->gameObject().tag = "Body";
  // Its nearest side is at x = 7.75, well outside the blast radius of 3, whereas the first Body is
  // under 2 units from the impact point.
  Box("FarBody", Vector3(8, 0, 9), Vector3(0.5f), true)->gameObject().tag = "Body";
  engine::Rigidbody* rocket = Rocket(Vector3(0), 2.0f);
  BlastRecord record;
  rocket->gameObject().AddComponent<Exploder>(&record);
  rocket->AddForce(Vector3(0, 0, 4000));
  engine::Handle<engine::GameObject> handle = &rocket->gameObject();
  for (int i = 0; i < 30; ++i) engine.Frame(0.02);
  EXPECT_FALSE(handle);
  EXPECT_EQ(record.hits, 1);
  // Comparing vectors pins the order too, which here matches the order in which the objects were
  // created.
  EXPECT_EQ(record.reached, (std::vector<std::string>{"Wall", "Body", "rocketLunched"}));
  // Wall, Body and FarBody remain; the destroyed rocket must have taken its collider with it.
  EXPECT_EQ(world().colliderCount(), 3u);
}

TEST_F(Rigidbodies, SettingTheTransformTeleportsTheBody) {
  engine::Rigidbody* body = Rocket(Vector3(0), 1.0f);
  body->SetVelocity(Vector3(0, 0, 1));
  engine.Frame(0.02);
  // This also puts z back to 0, so the next step must end at 0.02. A body that kept its own old
  // pose would end at 0.04.
  body->transform().SetPosition(Vector3(50, 0, 0));
  engine.Frame(0.02);
  EXPECT_NEAR(body->transform().position().x, 50.0f, 1e-4f);
  EXPECT_NEAR(body->transform().position().z, 0.02f, 1e-4f);  // the velocity carried on
  // The ray finds the sphere at its new place, so the collider used by queries has moved along
  // with the transform.
  EXPECT_EQ(world().Raycast(Vector3(50, 5, 0.02f), engine::math::kDown)->collider->gameObject().name, "rocketLunched");
}

// A pile of boxes tumbling onto a floor; the final poses, bit for bit.
std::vector<float> RunPile() {
  // A new engine for each call, so nothing can carry over from one run to the next.
  engine::Engine run;
  engine::GameObject* floor = run.CreateObject("Floor");
  floor->transform().SetPosition(Vector3(0, -0.5f, 0));
  floor->AddComponent<engine::BoxCollider>()->SetSize(Vector3(50, 1, 50));
  std::vector<engine::GameObject*> boxes;
  for (int i = 0; i < 12; ++i) {
    engine::GameObject* box = run.CreateObject("Box" + std::to_string(i));
    // The small offsets repeat every three and every two boxes, so the stack is uneven and
    // topples: box 4 starts at (0.3, 5.4, 0).
    box->transform().SetPosition(Vector3(0.3f * (i % 3), 1.0f + 1.1f * i, 0.2f * (i % 2)));
    box->transform().SetRotation(engine::math::Euler(7.0f * i, 11.0f * i, 0));
    box->AddComponent<engine::BoxCollider>();
    box->AddComponent<engine::Rigidbody>()->AddForce(Vector3(30.0f * (i % 4), 0, 0));
    boxes.push_back(box);
  }
  for (int i = 0; i < 150; ++i) run.Frame(1.0 / 60.0);
  std::vector<float> poses;
  for (engine::GameObject* box : boxes) {
    const Vector3 p = box->transform().position();
    const engine::Quaternion q = box->transform().rotation();
    // Seven floats for each box, 84 in all, always in creation order so that two runs line up.
    poses.insert(poses.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
  }
  return poses;
}

TEST_F(Rigidbodies, TheSameInputsGiveTheSameResultsRunAfterRun) {
  const std::vector<float> first = RunPile();
  const std::vector<float> second = RunPile();
  // No tolerance on purpose: a difference in the last bit of one float means the simulation
  // depends on something other than its inputs.
  EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace physics_test
