// Component conveniences that forward to the engine's schedulers.
#include "engine/core/Component.h"

#include <cmath>

#include "engine/core/Engine.h"

namespace engine {

// Gives a component short ways to its object's transform, engine and time, and passes routines and
// delayed calls on to the engine's schedulers with itself as owner. The component must be attached
// first, since the engine is reached through its object. Starting or scheduling anything on a
// destroyed component does nothing. Delays in seconds become absolute due times in whole
// microseconds of engine time.
Transform& Component::transform() const { return gameObject().transform(); }
Engine& Component::engine() const { return gameObject().engine(); }
const Time& Component::time() const { return engine().time(); }

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && gameObject_ != nullptr && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  // Before Awake, or without an object, only the flag changes and no engine call is made.
  if (gameObject_ == nullptr || !awoken_ || destroyed_) return;
  // Enabling on an inactive object also stops at the flag; disabling is passed on whether the
  // object is active or not.
  if (enabled && gameObject_->activeInHierarchy()) {
    engine().EnableComponent(*this);
  } else if (!enabled) {
    engine().DisableComponent(*this);
  }
}

RoutineId Component::StartRoutine(Routine routine) { return StartRoutine(std::string(), std::move(routine)); }

RoutineId Component::StartRoutine(const std::string& key, Routine routine) {
  // The routine is dropped without being started, and 0 stands for no routine.
  if (destroyed_) return 0;
  Engine& e = engine();
  return e.routines().Start(this, key, std::move(routine), e.time().timeMicroseconds(), e.time().frameCount());
}

void Component::StopRoutine(const std::string& key) { engine().routines().Stop(this, key); }
void Component::StopRoutine(RoutineId id) { engine().routines().Stop(id); }
void Component::StopAllRoutines() { engine().routines().StopAll(this); }
bool Component::IsRoutineRunning(const std::string& key) const { return engine().routines().IsRunning(this, key); }

static int64_t ToMicroseconds(float seconds) {
  // Negative delays count as zero. Rounding matters because floats fall just short: 0.7f is about
  // 0.69999999, which truncation would turn into 699999 instead of 700000.
  return static_cast<int64_t>(std::llround(std::max(0.0, static_cast<double>(seconds)) * 1e6));
}

void Component::Invoke(const std::string& name, float delaySeconds, std::function<void()> call) {
  if (destroyed_) return;
  // At engine time 2000000 a delay of 0.5 gives a due time of 2500000; the repeat of 0 makes it
  // run once.
  engine().calls().Schedule(this, name, time().timeMicroseconds() + ToMicroseconds(delaySeconds), 0, std::move(call));
}

void Component::InvokeRepeating(const std::string& name, float delaySeconds, float repeatSeconds,
                                std::function<void()> call) {
  if (destroyed_) return;
  // A zero or negative rate would repeat every frame; treat it as once.
  engine().calls().Schedule(this, name, time().timeMicroseconds() + ToMicroseconds(delaySeconds),
                            ToMicroseconds(repeatSeconds), std::move(call));
}

// Cancels every pending call of this component under the name, including duplicates from repeated
// Invoke calls.
void Component::CancelInvoke(const std::string& name) { engine().calls().Cancel(this, name); }
void Component::CancelInvoke() { engine().calls().CancelAll(this); }
bool Component::IsInvoking(const std::string& name) const { return engine().calls().IsPending(this, name); }

}  // namespace engine
