// PlayAnimation: plays a weapon's fire clip from its start whenever it is enabled.
#pragma once

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Animation;
}

class PlayAnimation : public engine::Component {
 public:
  engine::Handle<engine::Animation> weaponAnimationComponent;
  engine::AnimationClipPtr fire;

  void OnEnable() override;
};
