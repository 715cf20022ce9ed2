// BulletAutoDestroy: removes its object `timeOut` seconds after creation (short-
// lived effect parts such as the fireball of an explosion).
#pragma once

#include "engine/core/Component.h"

class BulletAutoDestroy : public engine::Component {
 public:
  float timeOut = 5.0f;  // seconds

  void Start() override;
};
