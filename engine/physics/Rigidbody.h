// Rigidbody: simulates its object by forces and gravity at every physics step.
//
// The rigid body moves the first enabled, solid (non-trigger) box, sphere or capsule
// collider on its own object and collides through it; with no such collider it
// still falls and moves but touches nothing. After each step the object's transform
// is set from the simulation; setting the transform teleports the body.
//
// The settings are read at every physics step. Drag slows the body by the fraction
// drag x step each step (drag 0: none). Frame thread only.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/physics/ForceMode.h"

namespace engine {

class PhysicsWorld;

class Rigidbody : public Component {
 public:
  float mass = 1.0f;          // kilograms; values below 1e-4 are taken as 1e-4
  float drag = 0.0f;          // per second, linear
  float angularDrag = 0.05f;  // per second, angular
  bool useGravity = true;
  bool isKinematic = false;  // moved only through its transform; pushes others
  bool freezeRotation = false;

  // Units per second.
  Vector3 velocity() const;
  void SetVelocity(const Vector3& velocity);
  // Radians per second about each world axis.
  Vector3 angularVelocity() const;
  void SetAngularVelocity(const Vector3& angularVelocity);

  // A force through the centre of mass, in world space (ForceMode.h gives the units).
  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  // The same with the vector in the object's local space.
  void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  // Velocities while no simulated body holds them (no collider, or not yet built).
  Vector3 velocity_{0.0f};
  Vector3 angularVelocity_{0.0f};
  // Force gathered for the next physics step, newtons.
  Vector3 pendingForce_{0.0f};
};

}  // namespace engine
