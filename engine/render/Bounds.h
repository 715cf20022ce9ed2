// An axis-aligned box, by its lowest and highest corners.
#pragma once

#include "engine/math/Math.h"

namespace engine {

struct Bounds {
  Vector3 min{0.0f};
  Vector3 max{0.0f};
  Vector3 center() const { return (min + max) * 0.5f; }
  Vector3 size() const { return max - min; }
};

}  // namespace engine
