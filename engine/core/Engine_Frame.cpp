// One frame, in the order written down in FrameOrder.h.
#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

// Drives one frame by running its stages in a fixed order over the Engine's shared state.
// AdvanceTime moves the integer microsecond clock first, because fixed steps, scheduled calls,
// routine waits and due destruction are judged against it. Component hooks go through
// ForEachStarted, which sees only components that RunStarts has already started. Destroyed
// components are dropped only in the scene load and at the very end, so the walks in between can
// use raw pointers.
void Engine::Frame(double deltaSeconds) {
  AdvanceTime(deltaSeconds);
  CarryOutSceneLoad();
  RunStarts();
  RunFixedSteps();
  RunHooks(FrameStage::NetworkDispatch);
  ForEachStarted([](Component& c) { c.Update(); });
  calls_.RunDue(time_.timeMicroseconds());
  routines_.RunFrameWaits(time_.timeMicroseconds(), time_.frameCount());
  ForEachStarted([](Component& c) { c.LateUpdate(); });
  RunHooks(FrameStage::FrameComplete);
  RunHooks(FrameStage::Render);
  routines_.RunEndOfFrame(time_.timeMicroseconds(), time_.frameCount());
  RunDueDestruction();
}

void Engine::AdvanceTime(double deltaSeconds) {
  // A negative frame time counts as zero, so the clock cannot run backwards; 0.0166667 s becomes
  // 16667 microseconds.
  int64_t delta = static_cast<int64_t>(std::llround(std::max(0.0, deltaSeconds) * 1e6));
  delta = std::min(delta, Time::kMaxFrameMicroseconds);
  time_.deltaMicroseconds_ = delta;
  time_.timeMicroseconds_ += delta;
  ++time_.frameCount_;
}

void Engine::CarryOutSceneLoad() {
  const int index = scenes_.pendingIndex_;
  if (index < 0) return;
  // Cleared before building, so a load requested by the new scene's builder or an Awake is kept
  // for the next frame.
  scenes_.pendingIndex_ = -1;
  DestroyEverything(true);
  FreeDestroyed();
  const SceneManager::Entry& entry = scenes_.buildList_[static_cast<size_t>(index)];
  scenes_.active_ = {entry.name, index};
  {
    BuildScope scope(*this);
    if (entry.builder) entry.builder(*this);
  }
  Log::Info("Scene loaded: " + entry.name + " (build index " + std::to_string(index) + ")");
  std::erase_if(scenes_.listeners_, [](const SceneManager::Listener& l) { return l.owned && !l.owner; });
  const auto listeners = scenes_.listeners_;
  const SceneInfo loaded = scenes_.active_;
  for (const auto& listener : listeners) {
    if (listener.owned && (!listener.owner || listener.owner->isDestroyed())) continue;
    listener.call(loaded);
  }
}

void Engine::RunStarts() {
  // Only the components that existed before this frame began.
  std::vector<Component*> due;
  // Swapping takes everything queued so far, including what the scene load has just built;
  // components added by a Start land in the emptied list and wait for the next frame.
  due.swap(pendingStart_);
  for (Component* component : due) {
    if (component->destroyed_ || component->destroyRequested_) continue;
    if (!component->isActiveAndEnabled()) {
      pendingStart_.push_back(component);  // starts when first enabled
      continue;
    }
    component->started_ = true;
    component->Start();
  }
}

template <class Hook>
void Engine::ForEachStarted(Hook hook) {
  // The count is fixed up front and elements are reached by index, since a hook may add components
  // and make the vector reallocate.
  const size_t count = components_.size();
  for (size_t i = 0; i < count; ++i) {
    Component& component = *components_[i];
    if (!component.started_ || component.destroyRequested_ || !component.enabled_) continue;
    if (!component.gameObject().activeInHierarchy()) continue;
    hook(component);
  }
}

void Engine::RunFixedSteps() {
  // Leftover time carries over: with 20000 microsecond steps, frames of 16667 run no step at
  // 16667, then one at 33334.
  while (time_.fixedTimeMicroseconds_ + Time::kFixedStepMicroseconds <= time_.timeMicroseconds_) {
    time_.fixedTimeMicroseconds_ += Time::kFixedStepMicroseconds;
    time_.inFixedStep_ = true;
    ForEachStarted([](Component& c) { c.FixedUpdate(); });
    RunHooks(FrameStage::PhysicsStep);
    time_.inFixedStep_ = false;
  }
}

}  // namespace engine
