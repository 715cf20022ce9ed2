// Component: behaviour attached to a scene object.
//
// Lifecycle (see FrameOrder.h for when each hook runs in a frame):
//   Awake      once, when the component exists on an object active in the hierarchy
//              (for templates and scenes: after the whole object tree is built);
//   OnEnable   after Awake and every time the component becomes enabled and active;
//   Start      once, at the beginning of the first frame that begins after the
//              component was added, if it is enabled and active then (a component
//              added during a frame starts on the next);
//   FixedUpdate every physics step; Update every frame; LateUpdate after all Updates;
//   OnDisable  when disabled, deactivated or about to be destroyed;
//   OnDestroy  once, when the component or its object is destroyed (end of frame).
// Trigger and collision hooks are called by the physics after each step.
//
// Routines and scheduled calls belong to their component: they end when it is
// destroyed, and routines also end when its object is deactivated.
#pragma once

#include <cassert>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Routine.h"

namespace engine {

class Engine;
class GameObject;
class Transform;
class Time;
class Collider;
struct Collision;

class Component : public std::enable_shared_from_this<Component> {
 public:
  Component() = default;
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  // The object, its transform and its engine exist once the component is attached
  // (AddComponent); reaching them before is a bug and asserts.
  GameObject& gameObject() const {
    assert(gameObject_ != nullptr && "a component used before it is attached to an object");
    return *gameObject_;
  }
  Transform& transform() const;
  Engine& engine() const;
  const Time& time() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  // True once Destroy was called on the component or its object.
  bool isDestroyed() const { return destroyRequested_; }

  // Starts a routine now: it runs until its first co_await. Under a non-empty key,
  // a running routine of this component with the same key is stopped first.
  RoutineId StartRoutine(Routine routine);
  RoutineId StartRoutine(const std::string& key, Routine routine);
  void StopRoutine(const std::string& key);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();
  bool IsRoutineRunning(const std::string& key) const;

  // Scheduled calls by name: call once after delaySeconds, or repeatedly every
  // repeatSeconds after the first delay. Scheduling a name again adds a second call.
  void Invoke(const std::string& name, float delaySeconds, std::function<void()> call);
  void InvokeRepeating(const std::string& name, float delaySeconds, float repeatSeconds, std::function<void()> call);
  void CancelInvoke(const std::string& name);
  void CancelInvoke();
  bool IsInvoking(const std::string& name) const;

  // Hooks; called by the engine and the physics only.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  // The contact of a solid pair ended (the bodies parted, or one left the world).
  virtual void OnCollisionExit(const Collision& /*collision*/) {}

 private:
  friend class GameObject;
  friend class Engine;
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool destroyRequested_ = false;
  bool destroyed_ = false;
};

}  // namespace engine
