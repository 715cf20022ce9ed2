// BoxCollider settings.
#include "engine/physics/BoxCollider.h"

#include <cmath>

namespace engine {

void BoxCollider::SetSize(const Vector3& size) {
  const Vector3 positive = glm::abs(size);
  if (positive == size_) return;
  size_ = positive;
  MarkShapeChanged();
}

}  // namespace engine
