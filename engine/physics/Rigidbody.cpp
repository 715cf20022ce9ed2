// Rigidbody: registration, velocities and forces; the simulation is the world's.
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void Rigidbody::OnEnable() {
  if (world_ == nullptr) PhysicsWorld::Of(engine()).Register(*this);
}

void Rigidbody::OnDisable() {
  if (world_ != nullptr) world_->Unregister(*this);
}

void Rigidbody::OnDestroy() {
  if (world_ != nullptr) world_->Unregister(*this);
}

Vector3 Rigidbody::velocity() const { return world_ != nullptr ? world_->VelocityOf(*this, false) : velocity_; }

void Rigidbody::SetVelocity(const Vector3& velocity) {
  if (world_ != nullptr) {
    world_->SetVelocityOf(*this, velocity, false);
  } else {
    velocity_ = velocity;
  }
}

Vector3 Rigidbody::angularVelocity() const {
  return world_ != nullptr ? world_->VelocityOf(*this, true) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& angularVelocity) {
  if (world_ != nullptr) {
    world_->SetVelocityOf(*this, angularVelocity, true);
  } else {
    angularVelocity_ = angularVelocity;
  }
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  const float bodyMass = std::max(mass, 1e-4f);
  switch (mode) {
    case ForceMode::Force: pendingForce_ += force; break;
    case ForceMode::Acceleration: pendingForce_ += force * bodyMass; break;
    case ForceMode::Impulse: SetVelocity(velocity() + force / bodyMass); break;
    case ForceMode::VelocityChange: SetVelocity(velocity() + force); break;
  }
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) {
  AddForce(transform().TransformDirection(force), mode);
}

}  // namespace engine
