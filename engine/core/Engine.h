// Engine: owns the scene objects, the clock, the schedulers, the scenes, the
// templates and the subsystems (physics, renderer, network client, ...), and runs
// the frame (FrameOrder.h). Single-threaded: every call is made on the frame thread.
//
// Several engines may live in one process (tests play several clients at once).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/CallScheduler.h"
#include "engine/core/Event.h"
#include "engine/core/FrameOrder.h"
#include "engine/core/GameObject.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/core/Time.h"

namespace engine {

struct RunOptions {
  int targetFrameRate = 60;  // frames per second; <= 0 runs unthrottled
  int64_t maxFrames = 0;     // 0: unbounded
  double maxSeconds = 0.0;   // 0: unbounded (real time)
};

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Objects -------------------------------------------------------------------
  // Creates an empty, active object in the current scene.
  GameObject* CreateObject(std::string name, Transform* parent = nullptr);
  // Builds a template by name at a pose; none (and an error line) if unknown.
  GameObject* Instantiate(std::string_view templateName, const Vector3& position, const Quaternion& rotation,
                          Transform* parent = nullptr);
  // Destroys at the end of the frame in which the delay has passed.
  void Destroy(GameObject* object, float delaySeconds = 0.0f);
  void Destroy(Component* component, float delaySeconds = 0.0f);
  // The root object survives scene loads.
  void DontDestroyOnLoad(GameObject* object);
  // First object active in the hierarchy with this name, or a path "Root/Child".
  GameObject* Find(std::string_view nameOrPath) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindObjectsWithTag(std::string_view tag) const;
  std::vector<GameObject*> RootObjects() const;
  size_t objectCount() const { return objects_.size(); }
  template <class T>
  T* FindObjectOfType() const {
    for (Component* c : components_) {
      if (c->destroyed_ || !c->isActiveAndEnabled()) continue;
      if (auto* t = dynamic_cast<T*>(c)) return t;
    }
    return nullptr;
  }

  // Building many objects at once: Awake and OnEnable wait until the outermost
  // scope ends, so every component of a tree exists before any of them wakes.
  class BuildScope {
   public:
    explicit BuildScope(Engine& engine) : engine_(engine) { ++engine_.buildDepth_; }
    ~BuildScope() { engine_.EndBuild(); }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

   private:
    Engine& engine_;
  };

  // Frame -------------------------------------------------------------------
  // Runs one frame with the given frame time (the manual clock of tests).
  void Frame(double deltaSeconds);
  // Real-time loop: runs frames at the target rate until RequestStop or a bound.
  void Run(const RunOptions& options);
  void RequestStop() { stopRequested_ = true; }
  bool stopRequested() const { return stopRequested_; }

  // The app is in the background (the system put it there, or the window was
  // minimised): the window stops drawing and slows its frames, the mixer pauses,
  // and the game writes what it holds. The window sets it; backgroundChanged is
  // raised with the new state on every change.
  bool inBackground() const { return inBackground_; }
  void SetInBackground(bool background) {
    if (background == inBackground_) return;
    inBackground_ = background;
    backgroundChanged.Raise(background);
  }
  Event<bool> backgroundChanged;

  const Time& time() const { return time_; }
  SceneManager& scenes() { return scenes_; }
  TemplateRegistry& templates() { return templates_; }
  RoutineScheduler& routines() { return routines_; }
  CallScheduler& calls() { return calls_; }
  // Goes up whenever a transform's pose or parent is set (it may not have changed);
  // equal values mean no transform of this engine moved in between.
  uint64_t transformVersion() const { return transformVersion_; }

  // Hooks of the subsystems into the frame; returns an id for RemoveStageHook.
  int AddStageHook(FrameStage stage, std::function<void()> hook);
  void RemoveStageHook(int id);

  // Subsystems: one instance per type, destroyed after every object, newest first.
  template <class T, class... Args>
  T& AddSubsystem(Args&&... args) {
    auto subsystem = std::make_shared<T>(std::forward<Args>(args)...);
    T& ref = *subsystem;
    subsystems_.push_back({std::type_index(typeid(T)), std::move(subsystem)});
    return ref;
  }
  template <class T>
  T* FindSubsystem() const {
    for (const auto& [type, subsystem] : subsystems_) {
      if (type == std::type_index(typeid(T))) return static_cast<T*>(subsystem.get());
    }
    return nullptr;
  }

 private:
  friend class GameObject;
  friend class Component;
  friend class Transform;  // counts transformVersion_ up
  struct DestroyRequest {
    std::weak_ptr<GameObject> object;
    std::weak_ptr<Component> component;
    int64_t dueMicroseconds = 0;
  };
  struct StageHook {
    int id;
    FrameStage stage;
    std::function<void()> call;
  };

  // Engine.cpp, beside the hooks' registration
  void RunHooks(FrameStage stage);

  // Engine_Lifecycle.cpp
  void OnComponentAdded(Component& component);
  void OnActivationChanged(GameObject& object, bool active);
  void WakeComponent(Component& component);
  void EnableComponent(Component& component);
  void DisableComponent(Component& component);
  void EndBuild();
  void MarkDestroyRequested(GameObject& object);
  void DestroyTreeNow(GameObject& object);
  void DestroyComponentNow(Component& component);
  void RunDueDestruction();
  void FreeDestroyed();
  void DestroyEverything(bool keepPersistent);

  // Engine_Frame.cpp
  void AdvanceTime(double deltaSeconds);
  void CarryOutSceneLoad();
  void RunStarts();
  void RunFixedSteps();
  template <class Hook>
  void ForEachStarted(Hook hook);

  Time time_;
  SceneManager scenes_;
  TemplateRegistry templates_;
  RoutineScheduler routines_;
  CallScheduler calls_;
  std::vector<std::shared_ptr<GameObject>> objects_;
  std::vector<Component*> components_;  // creation order, freed only in stage 11
  std::vector<Component*> pendingStart_;
  std::vector<Component*> pendingAwake_;
  std::vector<DestroyRequest> destroyRequests_;
  std::vector<StageHook> hooks_;
  std::vector<std::pair<std::type_index, std::shared_ptr<void>>> subsystems_;
  uint64_t transformVersion_ = 0;
  int buildDepth_ = 0;
  int nextHookId_ = 1;
  bool needsFree_ = false;
  std::atomic<bool> stopRequested_{false};
  bool inBackground_ = false;
};

}  // namespace engine
