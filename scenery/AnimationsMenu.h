// AnimationsMenu: an idle character of the menu. When created it moves its
// animator's current state to a random point of the cycle and gives it a random
// speed in 0.4..0.8, so that several idle characters move out of step.
#pragma once

#include "engine/core/Component.h"

class AnimationsMenu : public engine::Component {
 public:
  static constexpr float kMinSpeed = 0.4f;
  static constexpr float kMaxSpeed = 0.8f;

  void Start() override;
};
