// BulletControl: shows one variant of a varied object. At creation it draws one
// entry of `chars` and hides every other; the drawn one keeps its state.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class GameObject;
}

class BulletControl : public engine::Component {
 public:
  std::vector<engine::Handle<engine::GameObject>> chars;  // the variants

  void Start() override;
};
