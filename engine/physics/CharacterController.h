// CharacterController: an upright capsule moved by Move(motion) with sweep and slide.
//
// Move sweeps the capsule through the world (so it never passes through a wall,
// whatever the speed), slides along what it hits, steps up ledges no higher than
// stepOffset, stands on slopes up to slopeLimit and treats steeper ones as walls.
// It is pushed out of colliders that moved into it. Triggers never block it; they
// report enter and exit as the capsule crosses them, at the next physics step.
//
// The capsule is a collider on its object's layer (queries see it); rigid bodies
// bounce off it. It stays upright whatever the object's rotation; its centre is
// rotated with the object. Height, radius and centre may change at any time (a
// crouch): the next Move pushes the capsule out of anything it then overlaps.
#pragma once

#include "engine/physics/Collider.h"
#include "engine/physics/CollisionFlags.h"

namespace engine {

class CharacterController : public Collider {
 public:
  ColliderShape shape() const override { return ColliderShape::Character; }

  float slopeLimit = 45.0f;      // degrees: steeper ground is a wall
  float stepOffset = 0.3f;       // units: the highest ledge climbed without jumping
  float minMoveDistance = 0.0f;  // units: shorter motions are not carried out

  // Local units; the height includes both hemispheres (defaults 2 and 0.5).
  float height() const { return height_; }
  void SetHeight(float height);
  float radius() const { return radius_; }
  void SetRadius(float radius);

  // Moves the capsule by motion (world units, not per second) and returns which of
  // its parts touched something. Updates isGrounded, velocity and collisionFlags.
  CollisionFlags Move(const Vector3& motion);

  // The last Move touched ground below.
  bool isGrounded() const { return HasFlag(collisionFlags_, CollisionFlags::Below); }
  CollisionFlags collisionFlags() const { return collisionFlags_; }
  // Distance actually travelled by the last Move over the frame (or step) time, units/s.
  const Vector3& velocity() const { return velocity_; }

 private:
  friend class PhysicsWorld;
  float height_ = 2.0f;
  float radius_ = 0.5f;
  CollisionFlags collisionFlags_ = CollisionFlags::None;
  Vector3 velocity_{0.0f};
};

}  // namespace engine
