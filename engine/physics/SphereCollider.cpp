// SphereCollider settings.
#include "engine/physics/SphereCollider.h"

#include <cmath>

namespace engine {

void SphereCollider::SetRadius(float radius) {
  radius = std::fabs(radius);
  if (radius == radius_) return;
  radius_ = radius;
  MarkShapeChanged();
}

}  // namespace engine
