// BoxCollider: an oriented box around the collider's centre.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  ColliderShape shape() const override { return ColliderShape::Box; }
  // Full edge lengths in local units (default 1 x 1 x 1).
  const Vector3& size() const { return size_; }
  void SetSize(const Vector3& size);

 private:
  Vector3 size_{1.0f};
};

}  // namespace engine
