// The physics world's internals: the library objects, one Body per collider, the pairs.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

class GameObject;

namespace physics_internal {

// Broadphase groups: static map geometry never pairs with itself, triggers never
// with triggers, character capsules only with rigid bodies and triggers (they move
// by their own sweeps).
enum Group : int {
  kGroupDynamic = 1 << 0,
  kGroupStatic = 1 << 1,
  kGroupTrigger = 1 << 2,
  kGroupCharacter = 1 << 3,
};

// A collider's presence in the library's world.
struct Body {
  uint64_t id = 0;  // order of enabling; keys every sort and pair
  Collider* collider = nullptr;
  const Transform* transform = nullptr;  // the collider's, for the pose checks
  Rigidbody* rigidbody = nullptr;        // set when a rigid body simulates this collider
  std::unique_ptr<btTriangleMesh> mesh;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;  // a btRigidBody when rigidbody is set
  // World pose last written into the library (object origin, not shape centre).
  Vector3 position{0.0f};
  Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
  Vector3 scale{1.0f};
  Vector3 shapeOffset{0.0f};  // centre x scale, in the object's rotated frame
  bool needsRebuild = true;
  bool moved = false;                // its transform changed since it was enabled
  Vector3 velocityBeforeStep{0.0f};  // for the relative velocity of a new contact
  bool builtKinematic = false;
  float builtMass = 0.0f;

  bool isCharacter() const;
  bool isTrigger() const;
  // Counts for trigger pairs: a body that can move by itself or was moved.
  bool isMobile() const;
  bool isDynamic() const;  // simulated by forces
};

// What a root collider's transform read when last synced, kept contiguous so the
// check before each query touches little memory. Valid only while the body's pose
// has not been written from elsewhere since.
struct PoseRecord {
  const Transform* transform = nullptr;
  Vector3 position{0.0f};
  Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
  Vector3 scale{1.0f};
  bool valid = false;
};

struct PairState {
  bool trigger = false;
  bool entered = false;  // the enter notification went out
};

// One notification waiting to be sent after a step.
struct PendingEvent {
  enum class Kind { TriggerExit, TriggerEnter, CollisionEnter, CollisionExit } kind;
  uint64_t a = 0;
  uint64_t b = 0;
  std::vector<ContactPoint> contactsOnA;  // collision enters only; colliders filled at dispatch
};

// The per-layer collision matrix as a broadphase filter: two colliders whose
// layers do not collide never form a pair, so they neither touch nor notify.
struct LayerFilter : btOverlapFilterCallback {
  // Bit b of row a: layers a and b collide. All layers collide with all at first.
  uint32_t collides[32];
  LayerFilter() {
    for (uint32_t& row : collides) row = ~0u;
  }
  bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
};

struct WorldState {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  LayerFilter layerFilter;

  std::vector<std::unique_ptr<Body>> bodies;                // by id
  std::vector<PoseRecord> records;                          // one per body, same order
  std::vector<Rigidbody*> rigidbodies;                      // enabling order
  std::unordered_map<const Collider*, Body*> byCollider;    // look-up only
  std::unordered_map<const Rigidbody*, Body*> byRigidbody;  // look-up only
  std::map<std::pair<uint64_t, uint64_t>, PairState> pairs;
  uint64_t nextId = 1;
  bool anyRebuild = false;
  // The engine's transform version at the end of the last pose check, and whether a
  // record was invalidated since: with neither changed, no collider can have moved.
  uint64_t checkedTransformVersion = 0;
  bool needsPoseCheck = true;
  Vector3 gravity{0.0f, -9.81f, 0.0f};

  Body* Find(uint64_t id) const;
  Body* Find(const Collider& collider) const;
  // The body a rigid body simulates, or none (no solid collider on its object).
  Body* Find(const Rigidbody& rigidbody) const;
  static Body* BodyOf(const btCollisionObject* object);
  size_t IndexOf(const Body& body) const;
  // The body's pose was written outside the sync: check it in full next time.
  void Invalidate(const Body& body) {
    records[IndexOf(body)].valid = false;
    needsPoseCheck = true;
  }
};

}  // namespace physics_internal
}  // namespace engine
