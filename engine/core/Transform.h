// Transform: position, rotation and scale of a scene object, and its place in the
// hierarchy. Local values are relative to the parent; world values are derived.
//
// Every setter of a pose and SetParent count up the engine's transform version
// (Engine::transformVersion), so that readers such as the physics can tell at once
// that nothing moved.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "engine/math/Rotation.h"

namespace engine {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner);
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *gameObject_; }

  const Vector3& localPosition() const { return localPosition_; }
  void SetLocalPosition(const Vector3& position) {
    localPosition_ = position;
    Touch();
  }
  const Quaternion& localRotation() const { return localRotation_; }
  void SetLocalRotation(const Quaternion& rotation) {
    localRotation_ = glm::normalize(rotation);
    Touch();
  }
  const Vector3& localScale() const { return localScale_; }
  void SetLocalScale(const Vector3& scale) {
    localScale_ = scale;
    Touch();
  }
  Vector3 localEulerAngles() const { return math::EulerAngles(localRotation_); }
  void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(math::Euler(degrees)); }

  Vector3 position() const;
  void SetPosition(const Vector3& position);
  Quaternion rotation() const;
  void SetRotation(const Quaternion& rotation);
  Vector3 eulerAngles() const { return math::EulerAngles(rotation()); }
  void SetEulerAngles(const Vector3& degrees) { SetRotation(math::Euler(degrees)); }
  // Product of the scales up the hierarchy (exact without rotated, non-uniform parents).
  Vector3 lossyScale() const;
  void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);

  Vector3 forward() const { return rotation() * math::kForward; }
  Vector3 right() const { return rotation() * math::kRight; }
  Vector3 up() const { return rotation() * math::kUp; }

  Matrix4 localToWorldMatrix() const;
  Matrix4 worldToLocalMatrix() const;
  Vector3 TransformPoint(const Vector3& localPoint) const;
  Vector3 InverseTransformPoint(const Vector3& worldPoint) const;
  // Directions ignore position and scale.
  Vector3 TransformDirection(const Vector3& localDirection) const;
  Vector3 InverseTransformDirection(const Vector3& worldDirection) const;

  // Rotates so that forward points at the target and up is as close to worldUp as possible.
  void LookAt(const Vector3& target, const Vector3& worldUp = math::kUp);
  // Rotates by Euler angles in local space.
  void Rotate(const Vector3& eulerDegrees);
  void Rotate(const Vector3& axis, float degrees, bool worldSpace = false);
  void Translate(const Vector3& delta) { SetPosition(position() + delta); }

  Transform* parent() const { return parent_; }
  // Re-parents; with worldPositionStays the world pose is kept. A parent that is
  // this transform or one of its descendants is refused (and logged).
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform& root();
  size_t childCount() const { return children_.size(); }
  Transform* GetChild(size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
  const std::vector<Transform*>& children() const { return children_; }
  // Finds a child by name, or a descendant by a path "A/B/C"; inactive ones too.
  Transform* Find(std::string_view nameOrPath) const;
  bool IsChildOf(const Transform& ancestor) const;

 private:
  friend class Engine;
  // A pose changed: one increment of the engine's counter, no call.
  void Touch() { ++*version_; }

  GameObject* gameObject_;
  uint64_t* version_;  // the owning engine's transform version
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_{0.0f};
  Quaternion localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vector3 localScale_{1.0f};
};

}  // namespace engine
