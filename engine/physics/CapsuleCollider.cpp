// CapsuleCollider settings.
#include "engine/physics/CapsuleCollider.h"

#include <cmath>

namespace engine {

void CapsuleCollider::SetRadius(float radius) {
  radius = std::fabs(radius);
  if (radius == radius_) return;
  radius_ = radius;
  MarkShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  height = std::fabs(height);
  if (height == height_) return;
  height_ = height;
  MarkShapeChanged();
}

void CapsuleCollider::SetDirection(Axis direction) {
  if (direction == direction_) return;
  direction_ = direction;
  MarkShapeChanged();
}

}  // namespace engine
