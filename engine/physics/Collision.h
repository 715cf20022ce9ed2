// What OnCollisionEnter receives: the other party of a new contact and the contact points.
#pragma once

#include <vector>

#include "engine/math/Math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

struct ContactPoint {
  Vector3 point{0.0f};      // world point between the two surfaces
  Vector3 normal{0.0f};     // unit normal pointing from the other collider towards this one
  float separation = 0.0f;  // negative when the surfaces overlap, in units
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// Pointers are valid during the notification only; hold Handles to keep them.
struct Collision {
  Collider* collider = nullptr;      // the other collider
  Rigidbody* rigidbody = nullptr;    // the other collider's rigid body, if any
  GameObject* gameObject = nullptr;  // the other collider's object
  Vector3 relativeVelocity{0.0f};    // other's velocity minus this one's, units/s
  std::vector<ContactPoint> contacts;
};

}  // namespace engine
