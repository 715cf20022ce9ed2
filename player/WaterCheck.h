// WaterCheck: a water volume that notices the soldier's head tip ("headTipColl")
// going under and coming out. It only logs; water does not change movement.
#pragma once

#include "engine/core/Component.h"

class WaterCheck : public engine::Component {
 public:
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
};
