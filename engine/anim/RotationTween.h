// RotationTween: an endless, incremental rotation of an object about its own axes.
//
// Every cycle the object turns further by `byDegrees` (Euler angles, applied in the
// object's local frame), eased within the cycle, and the next cycle starts at once
// from where this one ended. The turn is added to the object's rotation frame by
// frame, so other code may rotate the same object too. Runs in Update on game time;
// stops with its component (Kill destroys it) and pauses while its object is inactive.
//
//   auto* spin = RotationTween::RotateForever(chest, {0, 360, 0}, 10.0f, Ease::Linear);
//   spin->ChangeEndValue({0, 0, 360}, 0.5f);
#pragma once

#include "engine/anim/Ease.h"
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class GameObject;

class RotationTween : public Component {
 public:
  // Adds a running tween to the object. A cycle of 0 or less is raised to 0.01 s (logged).
  static RotationTween* RotateForever(GameObject& object, const Vector3& byDegrees, float cycleSeconds,
                                      Ease ease = Ease::Linear);

  // New turn per cycle and cycle length; a new cycle starts now from the current rotation.
  void ChangeEndValue(const Vector3& byDegrees, float cycleSeconds);
  void Pause() { paused_ = true; }
  void Play() { paused_ = false; }
  // Stops for good: the component is destroyed at the end of the frame.
  void Kill();
  bool isPlaying() const { return !paused_ && !isDestroyed(); }

  Ease ease = Ease::Linear;
  const Vector3& byDegrees() const { return byDegrees_; }
  float cycleSeconds() const { return cycleSeconds_; }
  // Whole cycles finished since the tween (or its last ChangeEndValue) started.
  int completedCycles() const;

  void Update() override;

 private:
  // Cycles turned so far, eased: whole cycles plus the eased part of the current one.
  double Turned(double elapsedSeconds) const;

  Vector3 byDegrees_{0.0f};
  float cycleSeconds_ = 1.0f;
  double elapsedSeconds_ = 0.0;
  bool paused_ = false;
};

}  // namespace engine
