// WeaponClips: procedural clips for the legacy clip player on a weapon.
//
// They animate the weapon's model, a child of the weapon object at modelPath, and
// leave the weapon object itself alone, so the holder may place it (rest and aim
// positions) while a clip plays. Every clip starts and ends on the model's rest
// pose (origin, no rotation). Nominal lengths; a player fits a clip into a wanted
// duration with speed = length / duration.
#pragma once

#include <string_view>

#include "engine/anim/AnimationClip.h"

namespace engine {

class WeaponClips {
 public:
  // Loop, 3 s: a slow breathing sway.
  static AnimationClipPtr Idle(std::string_view modelPath = "Model");
  // Once, 0.2 s: kicks back by kickBack units and up by kickUpDegrees, then settles.
  static AnimationClipPtr Fire(std::string_view modelPath = "Model", float kickBack = 0.04f,
                               float kickUpDegrees = 4.0f);
  // Once, 1 s: dips and tilts for a new magazine and comes back.
  static AnimationClipPtr Reload(std::string_view modelPath = "Model");
  // Once, 1 s: rises from below the view.
  static AnimationClipPtr Deploy(std::string_view modelPath = "Model");
};

}  // namespace engine
