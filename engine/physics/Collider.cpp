// Collider registration and the settings shared by every shape.
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

void Collider::SetCenter(const Vector3& center) {
  if (center == center_) return;
  center_ = center;
  MarkShapeChanged();
}

void Collider::SetIsTrigger(bool isTrigger) {
  if (isTrigger == isTrigger_) return;
  isTrigger_ = isTrigger;
  MarkShapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const { return world_ != nullptr ? world_->RigidbodyOf(*this) : nullptr; }

void Collider::OnEnable() {
  if (world_ == nullptr) PhysicsWorld::Of(engine()).Register(*this);
}

void Collider::OnDisable() {
  if (world_ != nullptr) world_->Unregister(*this);
}

void Collider::OnDestroy() {
  if (world_ != nullptr) world_->Unregister(*this);
}

void Collider::MarkShapeChanged() {
  if (world_ != nullptr) world_->MarkShapeChanged(*this);
}

}  // namespace engine
