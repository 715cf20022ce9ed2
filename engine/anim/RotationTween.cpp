// RotationTween: the turn is applied as the difference of the eased progress between
// two frames, so long frames that cross cycle ends lose nothing.
#include "engine/anim/RotationTween.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/math/Rotation.h"

namespace engine {

namespace {
// Turns an object each frame by the gain in eased progress, which Update gets by calling Turned
// before and after adding the frame time. The cycle length passes through CheckedCycle on every
// change, because the progress is found by dividing by it.
float CheckedCycle(float cycleSeconds) {
  if (cycleSeconds > 0.0f) return cycleSeconds;
  Log::Warning("RotationTween: a cycle of " + std::to_string(cycleSeconds) + " s is raised to 0.01 s");
  return 0.01f;
}
}  // namespace

RotationTween* RotationTween::RotateForever(GameObject& object, const Vector3& byDegrees, float cycleSeconds,
                                            Ease ease) {
  auto* tween = object.AddComponent<RotationTween>();
  tween->ease = ease;
  tween->byDegrees_ = byDegrees;
  tween->cycleSeconds_ = CheckedCycle(cycleSeconds);
  return tween;
}

void RotationTween::ChangeEndValue(const Vector3& byDegrees, float cycleSeconds) {
  byDegrees_ = byDegrees;
  cycleSeconds_ = CheckedCycle(cycleSeconds);
  // Otherwise the old time would be counted in cycles of the new length.
  elapsedSeconds_ = 0.0;
}

void RotationTween::Kill() {
  // Stops the turning at once, since the component lives on until the end of the frame.
  paused_ = true;
  engine().Destroy(this);
}

int RotationTween::completedCycles() const { return static_cast<int>(std::floor(elapsedSeconds_ / cycleSeconds_)); }

double RotationTween::Turned(double elapsedSeconds) const {
  const double cycles = elapsedSeconds / cycleSeconds_;
  const double whole = std::floor(cycles);
  // With InQuad, 2.5 cycles give 2 + 0.25 = 2.25.
  return whole + EaseValue(ease, static_cast<float>(cycles - whole));
}

void RotationTween::Update() {
  if (paused_) return;
  const double before = Turned(elapsedSeconds_);
  elapsedSeconds_ += time().deltaTime();
  const auto delta = static_cast<float>(Turned(elapsedSeconds_) - before);
  if (delta == 0.0f) return;
  // Multiplying on the right turns about the object's own axes. A delta of 0.1 with 360 degrees
  // per cycle adds 36.
  transform().SetLocalRotation(transform().localRotation() * math::Euler(byDegrees_ * delta));
}

}  // namespace engine
