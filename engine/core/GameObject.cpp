// GameObject activation and component attachment; the lifecycle work itself is
// the Engine's (Engine_Lifecycle.cpp).
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"

namespace engine {

// Reports new components to the Engine, and reports a change of the active flag or the parent only
// when it alters the effective state, which is worked out by walking up the ancestors.
GameObject::GameObject(Engine& engine, std::string objectName)
    : name(std::move(objectName)), engine_(&engine), transform_(*this) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
  for (const Transform* t = &transform_; t != nullptr; t = t->parent()) {
    if (!t->gameObject().activeSelf_) return false;
  }
  return true;
}

void GameObject::SetActive(bool active) {
  if (active == activeSelf_) return;
  // Sampled before the flag changes: under an inactive parent both samples are false and no
  // callback runs.
  const bool wasActive = activeInHierarchy();
  activeSelf_ = active;
  const bool isActive = activeInHierarchy();
  if (wasActive != isActive) engine_->OnActivationChanged(*this, isActive);
}

void GameObject::OnParentChanged(bool wasActiveInHierarchy) {
  const bool isActive = activeInHierarchy();
  if (wasActiveInHierarchy != isActive) engine_->OnActivationChanged(*this, isActive);
}

void GameObject::Attach(std::shared_ptr<Component> component) {
  // Set before OnComponentAdded, which reads the owner and may run Awake at once.
  component->gameObject_ = this;
  Component* raw = component.get();
  components_.push_back(std::move(component));
  engine_->OnComponentAdded(*raw);
}

}  // namespace engine
