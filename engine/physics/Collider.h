// Collider: the base of every shape component that takes part in the physics.
//
// A collider is in the physics world while it is enabled and its object is active
// (OnEnable registers it, OnDisable and OnDestroy take it out). It follows its
// object's world position, rotation and scale: the world reads moved transforms
// before each query, character move and physics step. Its layer and tag are its
// object's (GameObject::layer, GameObject::tag).
//
// A trigger collider blocks nothing; it reports OnTriggerEnter and OnTriggerExit to
// the enabled components of both objects when a character controller, a rigid body
// or a moving collider starts or stops overlapping it (PhysicsWorld.h says when).
// Queries hit triggers by default.
//
// Shape settings are in the object's local space and scaled by its scale. Frame
// thread only, like the rest of the engine.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/physics/ColliderShape.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
 public:
  virtual ColliderShape shape() const = 0;

  // Offset of the shape's centre from the object's origin, local units.
  const Vector3& center() const { return center_; }
  void SetCenter(const Vector3& center);
  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool isTrigger);

  int layer() const { return gameObject().layer; }
  const std::string& tag() const { return gameObject().tag; }
  bool CompareTag(std::string_view tag) const { return gameObject().CompareTag(tag); }
  // The enabled rigid body that simulates this collider, or none.
  Rigidbody* attachedRigidbody() const;
  // True while the collider is registered in its engine's physics world.
  bool isInWorld() const { return world_ != nullptr; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  // Tells the world to rebuild the shape before its next use.
  void MarkShapeChanged();
  PhysicsWorld* world() const { return world_; }

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  Vector3 center_{0.0f};
  bool isTrigger_ = false;
};

}  // namespace engine
