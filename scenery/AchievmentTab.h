// AchievmentTab: the leader-point pop-up ("+" and the amount, filled in by the
// match controller that creates it); it removes itself after destroyTime seconds.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace engine {
class Text;
}

class AchievmentTab : public engine::Component {
 public:
  std::vector<engine::Handle<engine::GameObject>> achievmentPictures;  // scene content; not read
  engine::Handle<engine::Text> leaderPointText;
  float destroyTime = 3.5f;

  void Awake() override;
};
