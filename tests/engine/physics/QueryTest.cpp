// Ray casts, sphere casts and overlap spheres against real colliders.
#include <algorithm>
#include <cmath>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

using engine::LayerMask;
using engine::QueryTriggers;

constexpr float kTolerance = 0.01f;

// Keeps the order of the query result, so comparing with a list checks order as well as content.
std::vector<std::string> Names(const std::vector<engine::Collider*>& colliders) {
  std::vector<std::string> names;
  for (engine::Collider* c : colliders) names.push_back(c->gameObject().name);
  return names;
}

// Scenes are made of unit boxes unless a size is given, so the near face of a box centred at z = 5
// is at 4.5. Most expected distances below come from that half unit. Queries run straight after
// the setup without a frame, except where a test is about destruction or syncing.
class Queries : public PhysicsTest {};

// The boxes are created out of order of distance, so returning the first or the last one
// registered would fail.
TEST_F(Queries, ARayHitsTheNearestOfSeveralBoxesAndTheTriggerInFrontOfThem) {
  Box("Far", Vector3(0, 0, 15));
  Box("Near", Vector3(0, 0, 5));
  Box("Middle", Vector3(0, 0, 10));
  engine::BoxCollider* zone = Box("Zone", Vector3(0, 0, 3), Vector3(1.0f), true);
  zone->gameObject().tag = "Body";

  // With no trigger argument the trigger zone counts as a hit, and it is the closest: 3 - 0.5 =
  // 2.5.
  auto hit = world().Raycast(Vector3(0), engine::math::kForward, 100.0f);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider, zone);
  EXPECT_TRUE(hit->collider->CompareTag("Body"));
  EXPECT_NEAR(hit->distance, 2.5f, kTolerance);
  EXPECT_NEAR(hit->point.z, 2.5f, kTolerance);
  EXPECT_NEAR(hit->normal.z, -1.0f, kTolerance);

  auto solid = world().Raycast(Vector3(0), engine::math::kForward, 100.0f, LayerMask::kDefaultRaycastLayers,
                               QueryTriggers::Ignore);
  ASSERT_TRUE(solid.has_value());
  EXPECT_EQ(solid->collider->gameObject().name, "Near");
  EXPECT_NEAR(solid->distance, 4.5f, kTolerance);

  // The closest face is at 2.5, just beyond this reach.
  EXPECT_FALSE(world().Raycast(Vector3(0), engine::math::kForward, 2.0f).has_value());
  EXPECT_FALSE(world().Raycast(Vector3(0), engine::math::kBack, 100.0f).has_value());
}

TEST_F(Queries, RaysMeetEachShapeAtItsSurface) {
  // Shapes centred at (0, 0, 10); a ray along +Z from the origin at a sideways offset.
  struct Case {
    const char* shape;
    float offsetX;  // of the ray
    bool hits;
    float distance;  // expected, when it hits
    Vector3 normal;
  };
  // The half chord is sqrt(1 - 0.36) = 0.8, so the ray meets the sphere at 9.2. The normal is the
  // hit point's offset from the centre: 0.6 sideways and 0.8 towards the ray.
  const float side = 10.0f - std::sqrt(1.0f - 0.6f * 0.6f);  // sphere of radius 1 met 0.6 off its centre
  // The turned box has its edge at 10 - sqrt(2) = 8.586, and its 45 degree face recedes by as much
  // as the ray moves sideways, which gives 8.686 at 0.1. The lying capsule's end sphere is centred
  // at x = 1.5, so a ray at 1.7 passes 0.2 off it and hits at 10 - sqrt(0.21) = 9.542. For misses
  // the distance and normal are fillers that are never compared.
  const Case cases[] = {
      {"box", 0.0f, true, 9.0f, Vector3(0, 0, -1)},
      {"box", 1.1f, false, 0.0f, Vector3(0)},
      {"turnedBox", 0.1f, true, 10.1f - std::sqrt(2.0f), Vector3(0.7071f, 0, -0.7071f)},  // just right of the edge
      {"sphere", 0.0f, true, 9.0f, Vector3(0, 0, -1)},
      {"sphere", 0.6f, true, side, Vector3(0.6f, 0, -0.8f)},
      {"sphere", 1.1f, false, 0.0f, Vector3(0)},
      {"capsule", 0.0f, true, 9.5f, Vector3(0, 0, -1)},  // upright, radius 0.5: the cylinder
      {"lyingCapsule", 0.0f, true, 9.5f, Vector3(0, 0, -1)},
      {"lyingCapsule", 1.7f, true, 10.0f - std::sqrt(0.25f - 0.2f * 0.2f), Vector3(0.4f, 0, -0.9165f)},  // an end
      {"lyingCapsule", 2.1f, false, 0.0f, Vector3(0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.shape) + " at " + std::to_string(c.offsetX));
    // One shape per engine, so no earlier shape can stand in the ray's way.
    engine::Engine fresh;
    engine::GameObject* object = fresh.CreateObject(c.shape);
    object->transform().SetPosition(Vector3(0, 0, 10));
    const std::string shape = c.shape;
    if (shape == "box") object->AddComponent<engine::BoxCollider>()->SetSize(Vector3(2.0f));
    if (shape == "turnedBox") {
      object->AddComponent<engine::BoxCollider>()->SetSize(Vector3(2.0f));
      object->transform().SetRotation(engine::math::Euler(0, 45, 0));
    }
    if (shape == "sphere") object->AddComponent<engine::SphereCollider>()->SetRadius(1.0f);
    if (shape == "capsule") object->AddComponent<engine::CapsuleCollider>();
    if (shape == "lyingCapsule") {
      auto* capsule = object->AddComponent<engine::CapsuleCollider>();
      capsule->SetHeight(4.0f);
      capsule->SetDirection(engine::CapsuleCollider::Axis::X);  // ends at x = +-1.5
    }
    auto hit = engine::PhysicsWorld::Of(fresh).Raycast(Vector3(c.offsetX, 0, 0), engine::math::kForward, 50.0f);
    // A mismatch has to end the test here, because the checks below read the hit.
    ASSERT_EQ(hit.has_value(), c.hits);
    if (!c.hits) continue;
    EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
    // The ray starts at z = 0 and runs along +Z, so the point's z equals the distance.
    EXPECT_NEAR(hit->point.z, c.distance, 1e-3f);
    EXPECT_NEAR(hit->normal.x, c.normal.x, 1e-3f);
    EXPECT_NEAR(hit->normal.z, c.normal.z, 1e-3f);
  }
}

TEST_F(Queries, ARayStartingInsideAColliderDoesNotHitIt) {
  Box("Room", Vector3(0), Vector3(4.0f));
  Sphere("Bubble", Vector3(0), 1.0f);
  Box("Wall", Vector3(0, 0, 6));
  // The ray leaves through the faces of Room at z = 2 and Bubble at z = 1, and neither exit may
  // count as a hit.
  EXPECT_EQ(world().Raycast(Vector3(0), engine::math::kForward)->collider->gameObject().name, "Wall");
}

TEST_F(Queries, TheWorldWideTriggerSettingDecidesForUseGlobal) {
  Box("Wall", Vector3(0, 0, 5));
  Box("Zone", Vector3(0, 0, 3), Vector3(1.0f), true);
  world().queriesHitTriggers = false;
  // Without a trigger argument the query follows the world setting, so it passes through Zone to
  // Wall.
  EXPECT_EQ(world().Raycast(Vector3(0), engine::math::kForward)->collider->gameObject().name, "Wall");
  // An explicit argument overrides the world setting, which is still off.
  auto forced = world().Raycast(Vector3(0), engine::math::kForward, 100.0f, LayerMask::kDefaultRaycastLayers,
                                QueryTriggers::Collide);
  EXPECT_EQ(forced->collider->gameObject().name, "Zone");
}

TEST_F(Queries, LayerTwoIsIgnoredUnlessTheMaskAsksForIt) {
  engine::BoxCollider* own = Box("OwnCapsule", Vector3(0, 0, 2));
  own->gameObject().layer = LayerMask::kIgnoreRaycastLayer;
  Box("Wall", Vector3(0, 0, 6));

  EXPECT_EQ(world().Raycast(Vector3(0), engine::math::kForward)->collider->gameObject().name, "Wall");
  EXPECT_EQ(world().Raycast(Vector3(0), engine::math::kForward, 100.0f, LayerMask::kAllLayers)->collider, own);
  // The overlap query applies the same default mask as the ray, so the box around this point stays
  // unseen.
  EXPECT_EQ(Names(world().OverlapSphere(Vector3(0, 0, 2), 0.5f)), std::vector<std::string>{});
  EXPECT_EQ(Names(world().OverlapSphere(Vector3(0, 0, 2), 0.5f, LayerMask::kAllLayers)),
            std::vector<std::string>{"OwnCapsule"});
  // A mask of layer 0 only skips the wall once it moves to another layer.
  own->gameObject().layer = 0;
  Box("Interface", Vector3(0, 0, 1))->gameObject().layer = LayerMask::kUILayer;
  // Interface is nearer, but its layer is not in the mask, so the ray goes through it to the box
  // that has just moved to layer 0.
  EXPECT_EQ(world().Raycast(Vector3(0), engine::math::kForward, 100.0f, LayerMask::Of(0))->collider, own);
}

TEST_F(Queries, RaycastAllReportsEveryColliderOnceNearestFirst) {
  Box("C", Vector3(0, 0, 9));
  Box("A", Vector3(0, 0, 3));
  Box("Zone", Vector3(0, 0, 6), Vector3(1.0f), true);
  Box("Aside", Vector3(5, 0, 6));
  // The direction has length 2, yet the distances checked below are in world units: C is met at 9
  // - 0.5 = 8.5, not at half of that.
  const auto hits = world().RaycastAll(Vector3(0), Vector3(0, 0, 2), 100.0f);
  // The trigger is included and Aside, 5 units off the ray, is not. Asserting the size guards the
  // three indexes that follow.
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].collider->gameObject().name, "A");
  EXPECT_EQ(hits[1].collider->gameObject().name, "Zone");
  EXPECT_EQ(hits[2].collider->gameObject().name, "C");
  EXPECT_NEAR(hits[2].distance, 8.5f, kTolerance);
}

TEST_F(Queries, AnOverlapSphereFindsExactlyTheCollidersWithinItsRadius) {
  // Radius 5 around the origin: each shape's nearest surface point just inside or
  // just outside.
  struct Case {
    const char* name;
    float nearestDistance;
    bool inside;
  };
  // Touching lies a thousandth inside the radius, which leaves room for rounding while still
  // checking the boundary closely.
  const Case cases[] = {{"SphereIn", 4.95f, true},       {"SphereOut", 5.05f, false}, {"BoxIn", 4.95f, true},
                        {"BoxOut", 5.05f, false},        {"CapsuleIn", 4.9f, true},   {"CapsuleOut", 5.1f, false},
                        {"Touching", 5.0f - 1e-3f, true}};
  int angle = 0;
  for (const Case& c : cases) {
    // Shapes are spread around the Y axis in steps of 50 degrees. Seven of them end at 300, so no
    // direction is used twice, and the distances are tried off the main axes too.
    const Vector3 direction =
        engine::math::Rotate(engine::math::Euler(0, static_cast<float>(angle), 0), engine::math::kForward);
    angle += 50;
    const std::string name = c.name;
    if (name.rfind("Sphere", 0) == 0 || name == "Touching") {
      // The centre sits one radius beyond the nearest point: 4.95 + 1 = 5.95 for SphereIn.
      Sphere(name, direction * (c.nearestDistance + 1.0f), 1.0f);
    } else if (name.rfind("Box", 0) == 0) {
      // Faces the centre: the object's forward points outwards.
      engine::BoxCollider* box = Box(name, direction * (c.nearestDistance + 0.5f));
      // Turned so that a whole face looks at the origin, half a unit from the centre. Left
      // unturned, a box in a slanting direction would point a corner or edge inwards and come
      // closer than the case says.
      box->transform().SetRotation(engine::math::LookRotation(direction));
    } else {
      engine::GameObject* object = engine.CreateObject(name);
      object->transform().SetPosition(direction * (c.nearestDistance + 0.5f));
      // Needs no turning, because an upright capsule is equally wide in each horizontal direction.
      object->AddComponent<engine::CapsuleCollider>();  // upright, radius 0.5
    }
  }
  // Collected in creation order, which is the order the overlap query reports, so the lists can be
  // compared directly.
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    if (c.inside) expected.push_back(c.name);
  }
  EXPECT_EQ(Names(world().OverlapSphere(Vector3(0), 5.0f)), expected);
}

TEST_F(Queries, OverlapSphereListsCollidersInTheOrderTheyWereEnabled) {
  engine::BoxCollider* first = Box("First", Vector3(1, 0, 0));
  Box("Second", Vector3(-1, 0, 0));
  Box("Third", Vector3(0, 0, 1), Vector3(1.0f), true);
  EXPECT_EQ(Names(world().OverlapSphere(Vector3(0), 3.0f)), (std::vector<std::string>{"First", "Second", "Third"}));
  first->SetEnabled(false);
  // Disabling takes the box out of the list and leaves the order of the others alone.
  EXPECT_EQ(Names(world().OverlapSphere(Vector3(0), 3.0f)), (std::vector<std::string>{"Second", "Third"}));
  first->SetEnabled(true);
  // Enabling again counts as a new arrival: First goes to the end instead of back to its old
  // place.
  EXPECT_EQ(Names(world().OverlapSphere(Vector3(0), 3.0f)), (std::vector<std::string>{"Second", "Third", "First"}));
  EXPECT_EQ(Names(world().OverlapSphere(Vector3(0), 3.0f, LayerMask::kDefaultRaycastLayers, QueryTriggers::Ignore)),
            (std::vector<std::string>{"Second", "First"}));
}

TEST_F(Queries, ASphereCastStopsWhereTheSphereFirstTouches) {
  Box("Wall", Vector3(0, 0, 6));                  // near face at z = 5.5
  Floor(-1.0f);                                   // the sphere starts touching it: not reported
  Box("Start", Vector3(0, 0, 0), Vector3(0.2f));  // inside the sphere at its origin
  // Distance is how far the sphere's centre travels, 5.5 - 1 = 4.5, while the point lies on the
  // wall at 5.5. Floor and Start both touch the sphere at its origin and would otherwise end the
  // cast at zero.
  auto hit = world().SphereCast(Vector3(0), 1.0f, engine::math::kForward, 20.0f);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider->gameObject().name, "Wall");
  EXPECT_NEAR(hit->distance, 4.5f, kTolerance);
  EXPECT_NEAR(hit->point.z, 5.5f, kTolerance);
  EXPECT_NEAR(hit->normal.z, -1.0f, kTolerance);
  // A reach of 4 stops the sphere half a unit short of the wall.
  EXPECT_FALSE(world().SphereCast(Vector3(0), 1.0f, engine::math::kForward, 4.0f).has_value());
}

TEST_F(Queries, CollidersFollowTheirObjectsAndLeaveWithThem) {
  engine::BoxCollider* box = Box("Mover", Vector3(0, 0, 5));
  EXPECT_NEAR(world().Raycast(Vector3(0), engine::math::kForward)->distance, 4.5f, kTolerance);

  box->transform().SetPosition(Vector3(0, 0, 8));
  EXPECT_NEAR(world().Raycast(Vector3(0), engine::math::kForward)->distance, 7.5f, kTolerance);

  // The depth grows around the centre, so the near face moves to 8 - 1.5 = 6.5.
  box->transform().SetLocalScale(Vector3(1, 1, 3));  // now 3 deep
  EXPECT_NEAR(world().Raycast(Vector3(0), engine::math::kForward)->distance, 6.5f, kTolerance);

  // The offset of 1 becomes 3 in world units, so the centre is at 11 and the near face at 9.5.
  box->SetCenter(Vector3(0, 0, 1));  // local offset, scaled with the object
  EXPECT_NEAR(world().Raycast(Vector3(0), engine::math::kForward)->distance, 9.5f, kTolerance);

  box->gameObject().SetActive(false);
  EXPECT_FALSE(world().Raycast(Vector3(0), engine::math::kForward).has_value());
  box->gameObject().SetActive(true);
  EXPECT_TRUE(world().Raycast(Vector3(0), engine::math::kForward).has_value());

  engine.Destroy(&box->gameObject());
  // Destroy takes effect at the end of a frame, so one has to run before the collider count can be
  // zero.
  engine.Frame(0.02);
  EXPECT_FALSE(world().Raycast(Vector3(0), engine::math::kForward).has_value());
  EXPECT_EQ(world().colliderCount(), 0u);
}

TEST_F(Queries, WithoutAutomaticSyncQueriesSeeThePosesOfTheLastSync) {
  engine::BoxCollider* box = Box("Mover", Vector3(0, 0, 5));
  world().autoSyncTransforms = false;
  EXPECT_NEAR(world().Raycast(Vector3(0), engine::math::kForward)->distance, 4.5f, kTolerance);
  box->transform().SetPosition(Vector3(0, 0, 8));
  // The object is already at 8, but the query still answers from the pose at 5.
  EXPECT_NEAR(world().Raycast(Vector3(0), engine::math::kForward)->distance, 4.5f, kTolerance);
  // An explicit sync brings the query up to the current position without running a frame.
  world().SyncTransforms();
  EXPECT_NEAR(world().Raycast(Vector3(0), engine::math::kForward)->distance, 7.5f, kTolerance);
  box->transform().SetPosition(Vector3(0, 0, 3));
  engine.Frame(0.02);  // a physics step reads transforms in
  EXPECT_NEAR(world().Raycast(Vector3(0), engine::math::kForward)->distance, 2.5f, kTolerance);
}

TEST_F(Queries, AChildColliderMovesAndTurnsWithItsParent) {
  engine::GameObject* soldier = engine.CreateObject("Soldier");
  // The head is parented before the soldier moves, so its collider has to follow a change made to
  // the parent alone.
  engine::GameObject* head = engine.CreateObject("Head", &soldier->transform());
  head->transform().SetLocalPosition(Vector3(0, 0, 2));
  head->AddComponent<engine::SphereCollider>()->SetRadius(0.25f);

  soldier->transform().SetPosition(Vector3(10, 0, 0));
  soldier->transform().SetRotation(engine::math::Euler(0, 90, 0));  // forward is now +X
  auto hit = world().Raycast(Vector3(0), engine::math::kRight, 100.0f);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider->gameObject().name, "Head");
  // Turning the soldier carries the head from 2 units along Z to 2 units along X, so it is at x =
  // 12 and is met one radius earlier, at 11.75.
  EXPECT_NEAR(hit->distance, 11.75f, kTolerance);
}

TEST_F(Queries, AMeshColliderIsHitOnItsTriangles) {
  engine::GameObject* map = engine.CreateObject("Map");
  auto* mesh = map->AddComponent<engine::MeshCollider>();
  // Four corners of a flat square, then two triangles as index triples. Both are wound so that the
  // cross product of their edges points up, which matches the normal checked below.
  mesh->SetMesh({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}}, {0, 2, 1, 0, 3, 2});
  map->transform().SetPosition(Vector3(0, -2, 0));

  // With x equal to z the ray lands on the diagonal the two triangles share, so it must not slip
  // between them. The map is at -2, hence 5 + 2 = 7.
  auto hit = world().Raycast(Vector3(3, 5, 3), engine::math::kDown);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider, mesh);
  EXPECT_NEAR(hit->distance, 7.0f, kTolerance);
  EXPECT_NEAR(hit->normal.y, 1.0f, kTolerance);
  EXPECT_EQ(Names(world().OverlapSphere(Vector3(0, -1.5f, 0), 1.0f)), std::vector<std::string>{"Map"});
  // The mesh ends at x = 10, and beyond it there is no surface to hit.
  EXPECT_FALSE(world().Raycast(Vector3(30, 5, 3), engine::math::kDown).has_value());
}

TEST_F(Queries, ABadMeshIsLoggedAndLeftEmpty) {
  engine::ScopedLogCapture log;
  engine::GameObject* map = engine.CreateObject("Broken");
  auto* mesh = map->AddComponent<engine::MeshCollider>();
  // Index 2 points past the two vertices given, so the mesh is refused as a whole: an error is
  // logged and no triangle is kept.
  mesh->SetMesh({{0, 0, 0}, {1, 0, 0}}, {0, 1, 2});
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "MeshCollider on 'Broken': bad mesh"));
  EXPECT_EQ(mesh->triangleCount(), 0u);
  EXPECT_FALSE(world().Raycast(Vector3(0.5f, 1, 0), engine::math::kDown).has_value());
}

TEST_F(Queries, QueriesThatCannotHitAnythingReturnNothing) {
  Box("Wall", Vector3(0, 0, 5));
  // A zero direction cannot be normalised and has to give no hit. The lines below do the same for
  // zero reach, zero sphere radius, the list query and a negative radius.
  EXPECT_FALSE(world().Raycast(Vector3(0), Vector3(0)).has_value());
  EXPECT_FALSE(world().Raycast(Vector3(0), engine::math::kForward, 0.0f).has_value());
  EXPECT_FALSE(world().SphereCast(Vector3(0), 0.0f, engine::math::kForward).has_value());
  EXPECT_TRUE(world().RaycastAll(Vector3(0), Vector3(0)).empty());
  EXPECT_TRUE(world().OverlapSphere(Vector3(0), -1.0f).empty());
}

TEST_F(Queries, AnObjectAskedToBeDestroyedNoLongerAnswersQueriesInTheSameFrame) {
  engine::BoxCollider* body = Box("Body", Vector3(0, 0, 5));
  engine::BoxCollider* child = Box("Arm", Vector3(0, 0, 8));
  // Destroying Body takes Arm with it, so the child has to vanish from queries too although
  // Destroy is not called on it.
  child->transform().SetParent(&body->transform());
  Box("Wall", Vector3(0, 0, 10));
  engine.Destroy(&body->gameObject());  // the object and its child go at the end of the frame
  // No frame has run since Destroy, so both objects still exist and the query itself has to pass
  // over them. Otherwise Body would be hit at 4.5.
  const auto hit = world().Raycast(Vector3(0), engine::math::kForward, 100.0f);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider->gameObject().name, "Wall");
  const auto all = world().RaycastAll(Vector3(0), engine::math::kForward, 100.0f);
  // Exactly one hit shows that the list query leaves out the child as well as its parent.
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all.front().collider->gameObject().name, "Wall");
  const auto swept = world().SphereCast(Vector3(0), 0.3f, engine::math::kForward, 100.0f);
  ASSERT_TRUE(swept.has_value());
  EXPECT_EQ(swept->collider->gameObject().name, "Wall");
  EXPECT_TRUE(world().OverlapSphere(Vector3(0, 0, 5), 1.0f).empty());

  engine::BoxCollider* kept = Box("Kept", Vector3(0, 0, 3));
  // The delay is one second and no frame follows, so the box must still be found.
  engine.Destroy(kept, 1.0f);  // a delayed destruction is not asked for yet
  EXPECT_EQ(Names(world().OverlapSphere(Vector3(0, 0, 3), 0.6f)), std::vector<std::string>{"Kept"});
}

}  // namespace
}  // namespace physics_test
