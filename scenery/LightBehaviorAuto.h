// LightBehaviorAuto: a light whose intensity follows a curve over and over: the
// curve is read at the cycle's elapsed part (0..1 over GraphScaleX seconds) and
// divided by GraphScaleY; the cycle restarts once it has run out.
#pragma once

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Light;
}

class LightBehaviorAuto : public engine::Component {
 public:
  engine::AnimationCurve LightCurve;
  float GraphScaleX = 1.0f;  // seconds per cycle
  float GraphScaleY = 1.0f;  // divisor of the curve's value
  float startTime = 0.0f;
  engine::Handle<engine::Light> lightSource;  // the light on the same object

  void Awake() override;
  void OnEnable() override;
  void Update() override;
};
