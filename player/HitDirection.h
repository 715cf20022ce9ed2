// HitDirection: which side of a soldier a hit came from, from the hit point in
// the soldier's local space (x right, z forward): 1 front, 2 back, 3 left,
// 4 right, 0 undetermined (exactly on the edge of the centre strip).
#pragma once

#include "engine/math/Math.h"

struct HitDirection {
  static constexpr float kCentreHalfWidth = 0.14f;
  static int FromLocalPoint(const engine::Vector3& local);
};
