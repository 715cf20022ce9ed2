// Exact ray tests against the library's primitive shapes, in world space (internal).
#pragma once

#include <btBulletCollisionCommon.h>

namespace engine::physics_internal {

struct RayShapeHit {
  float distance = 0.0f;  // along the unit direction
  btVector3 normal{0, 0, 0};
};

// True when the shape of the object has an exact test here (box, sphere, capsule).
bool HasExactRayTest(const btCollisionShape& shape);
// The nearest entry of the ray into the object's shape within maxDistance. A ray
// that starts inside the shape does not hit it. direction is unit length.
bool RayHitsShape(const btCollisionObject& object, const btVector3& origin, const btVector3& direction,
                  float maxDistance, RayShapeHit& hit);

}  // namespace engine::physics_internal
