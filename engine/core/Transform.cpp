// Transform maths and hierarchy edits.
#include "engine/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

// The object has its engine before its transform (member order in GameObject).
Transform::Transform(GameObject& owner) : gameObject_(&owner), version_(&owner.engine().transformVersion_) {}

// Applies scale first, then rotation, then translation, and then the parents up to the root. With
// scale 2 and position (5, 0, 0), the local point (1, 0, 0) becomes (7, 0, 0). Nothing is cached,
// so the cost grows with the depth.
Matrix4 Transform::localToWorldMatrix() const {
  Matrix4 local = glm::translate(Matrix4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                  glm::scale(Matrix4(1.0f), localScale_);
  return parent_ != nullptr ? parent_->localToWorldMatrix() * local : local;
}

// Needs a non-zero scale on each axis, here and in the ancestors, for the inverse to exist.
Matrix4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vector3 Transform::position() const {
  return parent_ != nullptr ? parent_->TransformPoint(localPosition_) : localPosition_;
}

// Local position is measured in the parent's space, so the parent's inverse is used and not this
// transform's own.
void Transform::SetPosition(const Vector3& position) {
  localPosition_ = parent_ != nullptr ? parent_->InverseTransformPoint(position) : position;
  Touch();
}

Quaternion Transform::rotation() const {
  return parent_ != nullptr ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(const Quaternion& rotation) {
  const Quaternion normalized = glm::normalize(rotation);
  // World rotation is parent times local, so local is the parent's inverse times world.
  // Normalizing again keeps rounding errors from building up.
  localRotation_ = parent_ != nullptr ? glm::normalize(glm::inverse(parent_->rotation()) * normalized) : normalized;
  Touch();
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
  SetPosition(position);
  SetRotation(rotation);
}

// Multiplies axis by axis: a parent scale of 2 and a local scale of 3 give 6.
Vector3 Transform::lossyScale() const { return parent_ != nullptr ? parent_->lossyScale() * localScale_ : localScale_; }

Vector3 Transform::TransformPoint(const Vector3& localPoint) const {
  return Vector3(localToWorldMatrix() * Vector4(localPoint, 1.0f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& worldPoint) const {
  return Vector3(worldToLocalMatrix() * Vector4(worldPoint, 1.0f));
}

Vector3 Transform::TransformDirection(const Vector3& localDirection) const { return rotation() * localDirection; }

Vector3 Transform::InverseTransformDirection(const Vector3& worldDirection) const {
  return glm::inverse(rotation()) * worldDirection;
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
  const Vector3 direction = target - position();
  // A target at nearly the same position gives no direction to face, so the rotation is kept. The
  // limit applies to the squared distance.
  if (math::SqrMagnitude(direction) < math::kEpsilon) return;
  SetRotation(math::LookRotation(direction, worldUp));
}

void Transform::Rotate(const Vector3& eulerDegrees) { SetLocalRotation(localRotation_ * math::Euler(eulerDegrees)); }

void Transform::Rotate(const Vector3& axis, float degrees, bool worldSpace) {
  const Quaternion turn = math::AngleAxis(degrees, axis);
  if (worldSpace) {
    // Multiplying on the left turns about the world's axes; on the right, as below, about the
    // object's own.
    SetRotation(turn * rotation());
  } else {
    SetLocalRotation(localRotation_ * turn);
  }
}

// A transform counts as its own child here, which is how SetParent also refuses to parent it to
// itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t != nullptr; t = t->parent_) {
    if (t == &ancestor) return true;
  }
  return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent != nullptr && parent->IsChildOf(*this)) {
    Log::Error("Transform.SetParent: '" + gameObject_->name + "' cannot become a child of its own descendant");
    return;
  }
  // Activity and world pose depend on the parent chain, so they must be read before the links
  // change.
  const bool wasActive = gameObject_->activeInHierarchy();
  const Vector3 worldPosition = position();
  const Quaternion worldRotation = rotation();
  const Vector3 worldScale = lossyScale();
  if (parent_ != nullptr) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_ != nullptr) parent_->children_.push_back(this);
  // The world pose changes with the parent unless it is kept, and localScale_ is
  // written directly below: count it here in either case.
  Touch();
  if (worldPositionStays) {
    SetPosition(worldPosition);
    SetRotation(worldRotation);
    // The new parent's scale is divided out: a world scale of 6 under a parent of scale 3 becomes
    // a local scale of 2.
    const Vector3 parentScale = parent_ != nullptr ? parent_->lossyScale() : Vector3(1.0f);
    localScale_ = worldScale / parentScale;
  }
  // Called last, with the object already in its new place, so that its activity can be compared
  // with the earlier one.
  gameObject_->OnParentChanged(wasActive);
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_ != nullptr) t = t->parent_;
  return *t;
}

// Matches the first path part against direct children and searches the rest below each match. If
// two children are named A and only the second has a B, "A/B" still finds it, because a failed
// branch moves on to the next child.
Transform* Transform::Find(std::string_view nameOrPath) const {
  const size_t slash = nameOrPath.find('/');
  const std::string_view head = nameOrPath.substr(0, slash);
  for (Transform* child : children_) {
    if (child->gameObject_->name != head) continue;
    if (slash == std::string_view::npos) return child;
    if (Transform* found = child->Find(nameOrPath.substr(slash + 1))) return found;
  }
  return nullptr;
}

}  // namespace engine
