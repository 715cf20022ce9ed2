// CharacterController: the capsule size settings; the motion itself is the world's (PhysicsWorld_Character.cpp).
#include "engine/physics/CharacterController.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void CharacterController::SetHeight(float height) {
  height = std::fabs(height);
  if (height == height_) return;
  height_ = height;
  MarkShapeChanged();
}

void CharacterController::SetRadius(float radius) {
  radius = std::fabs(radius);
  if (radius == radius_) return;
  radius_ = radius;
  MarkShapeChanged();
}

CollisionFlags CharacterController::Move(const Vector3& motion) {
  if (world() == nullptr) {
    Log::Warning("CharacterController.Move on '" + gameObject().name + "' while disabled: ignored");
    return CollisionFlags::None;
  }
  return world()->MoveCharacter(*this, motion);
}

}  // namespace engine
