// SmoothSineMovement: bobbing, swaying and breathing scenery. Each frame every
// SineMovement gives a value v = amplitude * w * sin(w * (t + x)), w = 2 pi /
// period, t the seconds since the start pose was taken; `infinite` takes |v|, and
// v never goes below `min`. An absolute movement sets its pose component to the
// start value + v (position and rotation in world space, scale locally); any other
// steps the object by v each frame, not scaled by the frame time: along or about
// its own axis, or added to its scale.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "scenery/SineMovement.h"

class SmoothSineMovement : public engine::Component {
 public:
  std::vector<SineMovement> movements;
  bool dirty = false;
  float bias = 0.0f;                                  // time origin, seconds
  float posX = 0.0f, posY = 0.0f, posZ = 0.0f;        // start position, world
  float rotX = 0.0f, rotY = 0.0f, rotZ = 0.0f;        // start Euler angles, world, 0..360
  float scaleX = 1.0f, scaleY = 1.0f, scaleZ = 1.0f;  // start scale, local

  // The wave before the absolute-value and minimum rules.
  static float sinSpeed(float t, float amplitude, float frequency, float x);
  // The value a movement gives at t seconds after the start pose.
  static float Value(const SineMovement& movement, float t);

  void Awake() override;
  void Update() override;

 private:
  void RestoreStartPose();
  void ApplyAbsolute(Axis axis, float v);
  void ApplyStep(Axis axis, float v);
};
