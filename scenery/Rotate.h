// Rotate: spins its object about the vertical at 100 degrees per second of game
// time, from the Euler angles it had when created.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

class Rotate : public engine::Component {
 public:
  static constexpr float kDegreesPerSecond = 100.0f;

  engine::Vector3 angle{0.0f};  // degrees

  void Awake() override;
  void Update() override;
};
