// One hit of a ray cast or a sphere cast.
#pragma once

#include "engine/math/Math.h"

namespace engine {

class Collider;

struct RaycastHit {
  Vector3 point{0.0f};    // world point of the hit
  Vector3 normal{0.0f};   // unit surface normal at the hit, facing the query
  float distance = 0.0f;  // along the query direction from its origin, in units
  // The collider hit. Valid for the current frame: hold a Handle to keep it longer.
  Collider* collider = nullptr;
};

}  // namespace engine
