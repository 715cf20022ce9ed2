// The component lifecycle: waking, enabling, disabling and destroying.
#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

// Moves components through waking, enabling, disabling, destruction and freeing, using flags on
// each component so that a repeated call has no second effect. A component added to an active
// object wakes at once, or is queued in pendingAwake_ while a BuildScope is open and woken by
// EndBuild. Destruction has two phases: DestroyTreeNow and DestroyComponentNow run the callbacks
// and set destroyed_, and FreeDestroyed later drops the ownership, so pointers held by a running
// walk stay valid until then. needsFree_ links the two phases.
void Engine::OnComponentAdded(Component& component) {
  components_.push_back(&component);
  pendingStart_.push_back(&component);
  if (!component.gameObject().activeInHierarchy()) return;  // wakes when activated
  if (buildDepth_ > 0) {
    pendingAwake_.push_back(&component);
    return;
  }
  WakeComponent(component);
}

// Awake runs once per component, even on a disabled one; OnEnable follows only if the component is
// enabled and its object active, which is tested after Awake because Awake may change either.
void Engine::WakeComponent(Component& component) {
  if (component.destroyed_) return;
  if (!component.awoken_) {
    component.awoken_ = true;
    component.Awake();
  }
  if (component.enabled_ && component.gameObject().activeInHierarchy()) EnableComponent(component);
}

void Engine::EnableComponent(Component& component) {
  if (component.enabledCalled_ || component.destroyed_) return;
  component.enabledCalled_ = true;
  component.OnEnable();
}

// Only a component whose OnEnable was called gets OnDisable, so the two calls stay paired.
void Engine::DisableComponent(Component& component) {
  if (!component.enabledCalled_) return;
  component.enabledCalled_ = false;
  component.OnDisable();
}

void Engine::EndBuild() {
  // Only the outermost scope does the waking; inner ones just lower the depth.
  if (--buildDepth_ > 0) return;
  // Waking may build more objects; those join this same pass.
  for (size_t i = 0; i < pendingAwake_.size(); ++i) {
    Component& component = *pendingAwake_[i];
    if (component.gameObject().activeInHierarchy()) WakeComponent(component);
  }
  pendingAwake_.clear();
}

// Parents first: a child's components see their parent's already enabled.
void Engine::OnActivationChanged(GameObject& object, bool active) {
  if (!object.activeSelf_ && active) return;
  // Indexed, with the size reread on each pass, because Awake or OnEnable may attach further
  // components to this object.
  for (size_t i = 0; i < object.components_.size(); ++i) {
    Component& component = *object.components_[i];
    if (active) {
      if (buildDepth_ > 0 && !component.awoken_) {
        pendingAwake_.push_back(&component);
      } else {
        WakeComponent(component);
      }
    } else {
      DisableComponent(component);
      routines_.StopAll(&component);
    }
  }
  // Works on a copy because the callbacks may reparent children; a child that is itself inactive
  // is skipped, as its effective state did not change.
  const std::vector<Transform*> children = object.transform_.children();
  for (Transform* child : children) {
    if (child->gameObject().activeSelf_) OnActivationChanged(child->gameObject(), active);
  }
}

// Flags the whole subtree at once, so that isDestroyed reads true and the frame's walks skip it
// before anything is freed.
void Engine::MarkDestroyRequested(GameObject& object) {
  object.destroyRequested_ = true;
  for (auto& component : object.components_) component->destroyRequested_ = true;
  for (Transform* child : object.transform_.children()) MarkDestroyRequested(child->gameObject());
}

void Engine::DestroyComponentNow(Component& component) {
  if (component.destroyed_) return;
  component.destroyRequested_ = true;
  DisableComponent(component);
  // A component that never woke gets no OnDestroy.
  if (component.awoken_) component.OnDestroy();
  component.destroyed_ = true;
  routines_.StopAll(&component);
  calls_.CancelAll(&component);
  needsFree_ = true;
}

void Engine::DestroyTreeNow(GameObject& object) {
  if (object.destroyed_) return;
  MarkDestroyRequested(object);
  // Disable the whole tree first, then destroy it, parents first.
  std::vector<GameObject*> tree;
  std::vector<GameObject*> stack{&object};
  while (!stack.empty()) {
    GameObject* current = stack.back();
    stack.pop_back();
    tree.push_back(current);
    const auto& children = current->transform_.children();
    // Children are pushed in reverse so that the first is popped first: A with children B and C,
    // and D under B, gives A, B, D, C.
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(&(*it)->gameObject());
  }
  for (GameObject* o : tree) {
    for (auto& component : o->components_) DisableComponent(*component);
  }
  for (GameObject* o : tree) {
    for (size_t i = 0; i < o->components_.size(); ++i) DestroyComponentNow(*o->components_[i]);
    o->destroyed_ = true;
  }
  // Detach the root from its parent; the tree itself is freed in FreeDestroyed.
  if (Transform* parent = object.transform_.parent()) {
    std::erase(parent->children_, &object.transform_);
    object.transform_.parent_ = nullptr;
  }
  needsFree_ = true;
}

void Engine::RunDueDestruction() {
  // OnDestroy may request more destruction; keep going until nothing is due.
  for (int round = 0; round < 16; ++round) {
    // If requests are still due after 16 rounds, they stay queued for the next call.
    std::vector<DestroyRequest> due;
    auto notDue = std::stable_partition(destroyRequests_.begin(), destroyRequests_.end(), [&](const DestroyRequest& r) {
      return r.dueMicroseconds > time_.timeMicroseconds();
    });
    // Moved to a local list first, since OnDestroy may append to destroyRequests_ while these are
    // carried out.
    due.assign(std::make_move_iterator(notDue), std::make_move_iterator(destroyRequests_.end()));
    destroyRequests_.erase(notDue, destroyRequests_.end());
    if (due.empty()) break;
    for (const DestroyRequest& request : due) {
      if (auto object = request.object.lock()) DestroyTreeNow(*object);
      if (auto component = request.component.lock()) DestroyComponentNow(*component);
    }
  }
  FreeDestroyed();
}

void Engine::FreeDestroyed() {
  if (!needsFree_) return;
  needsFree_ = false;
  // The raw pointer lists are filtered while the components still exist, as the test reads
  // destroyed_ through the pointer.
  std::erase_if(components_, [](Component* c) { return c->destroyed_; });
  std::erase_if(pendingStart_, [](Component* c) { return c->destroyed_; });
  std::erase_if(pendingAwake_, [](Component* c) { return c->destroyed_; });
  // Free components first (they may still look at their object), then objects.
  for (auto& object : objects_) {
    std::erase_if(object->components_, [](const auto& c) { return c->destroyed_; });
  }
  // Takes over ownership, so the objects live at least until their links have been cut below.
  std::vector<std::shared_ptr<GameObject>> freed;
  auto kept = std::stable_partition(objects_.begin(), objects_.end(), [](const auto& o) { return !o->destroyed_; });
  freed.assign(std::make_move_iterator(kept), std::make_move_iterator(objects_.end()));
  objects_.erase(kept, objects_.end());
  // Unlink children from freed parents so no transform points at freed memory.
  for (auto& object : freed) {
    object->transform_.children_.clear();
    object->transform_.parent_ = nullptr;
  }
  freed.clear();
}

void Engine::DestroyEverything(bool keepPersistent) {
  const std::vector<GameObject*> roots = RootObjects();
  for (GameObject* root : roots) {
    if (keepPersistent && root->persistent_) continue;
    DestroyTreeNow(*root);
  }
  // Requests aimed at the destroyed objects are moot now.
  std::erase_if(destroyRequests_, [](const DestroyRequest& r) {
    // DestroyTreeNow does not free, so a target destroyed just above can still be locked and has
    // to be recognised by its flag.
    auto object = r.object.lock();
    auto component = r.component.lock();
    return (object && object->destroyed_) || (component && component->destroyed_) || (!object && !component);
  });
}

}  // namespace engine
