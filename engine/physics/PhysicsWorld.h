// PhysicsWorld: one engine's physics: the colliders and rigid bodies in it, the
// queries, and the fixed step with its trigger and collision notifications.
//
// One per Engine, as a subsystem created on first use by PhysicsWorld::Of. It steps
// inside every fixed physics step of the frame, after FixedUpdate: moved transforms
// are read in, rigid bodies are simulated for 0.02 s and written back to their
// transforms, then OnTriggerExit, OnCollisionExit, OnTriggerEnter and OnCollisionEnter go to the
// components of both objects of each pair that changed. A trigger or collision exit
// is also sent at once when a collider of a touching pair is disabled or destroyed.
//
// Queries see colliders that are enabled on active objects, at their objects'
// current transforms, and skip those whose destruction was asked for (they
// leave the world only at the end of the frame). By default they skip layer 2 (LayerMask::kDefaultRaycastLayers)
// and hit triggers (queriesHitTriggers). Distances are in units; directions need
// not be unit length. Pointers in the results are valid for the current frame.
//
// The same inputs give the same results run after run: bodies and pairs are kept in
// the order the colliders were enabled, and nothing depends on addresses or clocks.
// Frame thread only.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/math/Math.h"
#include "engine/physics/CollisionFlags.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/QueryTriggers.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Engine;
class Collider;
class CharacterController;
class Rigidbody;
namespace physics_internal {
struct Body;
struct PendingEvent;
struct WorldState;
}  // namespace physics_internal

class PhysicsWorld {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();
  // Queries longer than this are cut to it.
  static constexpr float kMaxQueryDistance = 10000.0f;

  // The engine's world, created (and hooked into the physics step) on first use.
  static PhysicsWorld& Of(Engine& engine);

  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // Whether queries with QueryTriggers::UseGlobal hit trigger volumes.
  bool queriesHitTriggers = true;
  // Whether each query first reads in transforms moved since the last one. The check
  // looks at every collider (about two microseconds per 500), and only when some
  // transform of the engine was set since the last check. Off, queries see the poses
  // of the last physics step, character move or SyncTransforms call: for bursts of
  // queries in a frame in which only unrelated transforms move in between.
  bool autoSyncTransforms = true;

  // Units per second squared (default 0, -9.81, 0).
  Vector3 gravity() const;
  void SetGravity(const Vector3& gravity);

  // The nearest collider along the ray, if any.
  std::optional<RaycastHit> Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
                                    uint32_t layerMask = LayerMask::kDefaultRaycastLayers,
                                    QueryTriggers triggers = QueryTriggers::UseGlobal);
  // Every collider along the ray (one hit each), nearest first.
  std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
                                     uint32_t layerMask = LayerMask::kDefaultRaycastLayers,
                                     QueryTriggers triggers = QueryTriggers::UseGlobal);
  // The first collider a sphere touches when swept along the direction. Colliders
  // the sphere already overlaps at its origin are not reported.
  std::optional<RaycastHit> SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                                       float maxDistance = kInfinity,
                                       uint32_t layerMask = LayerMask::kDefaultRaycastLayers,
                                       QueryTriggers triggers = QueryTriggers::UseGlobal);
  // Every collider touching or inside the sphere, in the order the colliders were
  // enabled (the one enabled first comes first; re-enabling moves one to the end).
  std::vector<Collider*> OverlapSphere(const Vector3& center, float radius,
                                       uint32_t layerMask = LayerMask::kDefaultRaycastLayers,
                                       QueryTriggers triggers = QueryTriggers::UseGlobal);

  // The layer collision matrix: whether colliders on layers a and b pass through
  // each other (no contact, no trigger or collision notification). Symmetric; all
  // layers collide at first. A change applies at once, also to pairs touching now
  // (they part and send their exits at the next step). Layers outside 0..31 are
  // ignored (and read as colliding).
  void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  bool GetIgnoreLayerCollision(int layerA, int layerB) const;

  // Reads moved transforms in now; queries, moves and steps do it themselves.
  void SyncTransforms();
  size_t colliderCount() const;
  size_t rigidbodyCount() const;

 private:
  friend class Collider;
  friend class CharacterController;
  friend class Rigidbody;

  // Called by Collider, Rigidbody and CharacterController; they live in
  // PhysicsWorld_Bodies.cpp, MoveCharacter in PhysicsWorld_Character.cpp.
  void Register(Collider& collider);
  void Unregister(Collider& collider);
  void MarkShapeChanged(Collider& collider);
  Rigidbody* RigidbodyOf(const Collider& collider) const;
  void Register(Rigidbody& rigidbody);
  void Unregister(Rigidbody& rigidbody);
  Vector3 VelocityOf(const Rigidbody& rigidbody, bool angular) const;
  void SetVelocityOf(Rigidbody& rigidbody, const Vector3& velocity, bool angular);
  CollisionFlags MoveCharacter(CharacterController& controller, const Vector3& motion);

  // PhysicsWorld.cpp: the fixed step.
  void Step();
  // PhysicsWorld_Bodies.cpp: building bodies and moving them both ways.
  void RebuildPending();
  void Rebuild(physics_internal::Body& body);
  void RemoveFromLibrary(physics_internal::Body& body);
  void SyncBody(physics_internal::Body& body);
  void SyncBeforeQuery();
  void ApplyRigidbodySettings(float stepSeconds);
  void WriteBackRigidbodies(float stepSeconds);
  // PhysicsWorld_Events.cpp: pairs and notifications.
  void UpdatePairsAndNotify();
  void SendExitsOnRemoval(physics_internal::Body& body);
  void Dispatch(physics_internal::PendingEvent& event);

  Engine& engine_;
  int hookId_ = 0;
  std::unique_ptr<physics_internal::WorldState> impl_;
};

}  // namespace engine
