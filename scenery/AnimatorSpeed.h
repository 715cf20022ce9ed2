// AnimatorSpeed: gives its object's animator a random speed in 0.3..0.6 when created.
#pragma once

#include "engine/core/Component.h"

class AnimatorSpeed : public engine::Component {
 public:
  static constexpr float kMinSpeed = 0.3f;
  static constexpr float kMaxSpeed = 0.6f;

  void Start() override;
};
