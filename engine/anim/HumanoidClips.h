// HumanoidClips: the body poses of a HumanoidRig as procedural clips.
//
// Lower-body clips (stand, run, crouch, jump) animate the hips and legs and suit
// a base layer; upper-body clips (hold, shoot, reload) animate the spine and arms
// and suit a layer masked with HumanoidRig::UpperBodyMask(); Death moves the whole
// body. Each call makes a new clip; share one per kind between bodies.
#pragma once

#include "engine/anim/AnimationClip.h"

namespace engine {

class HumanoidClips {
 public:
  enum class Hold { Rifle, Pistol, Knife };
  enum class Direction { Forward, Left, Right };

  // Nominal reload lengths; a reload state's speed is nominal length over the wanted duration.
  static constexpr float kRifleReloadSeconds = 2.167f;
  static constexpr float kPistolReloadSeconds = 1.667f;
  static constexpr float kDeathSeconds = 1.2f;

  static AnimationClipPtr Stand();                          // loop, 2 s: a slight sway
  static AnimationClipPtr Run(Direction direction);         // loop, 0.66 s per stride pair
  static AnimationClipPtr CrouchIdle();                     // loop, 2 s
  static AnimationClipPtr CrouchWalk(Direction direction);  // loop, 0.9 s
  static AnimationClipPtr Jump();                           // 0.3 s, then holds the tucked legs
  static AnimationClipPtr Death();                          // falls on the back in kDeathSeconds, then holds
  static AnimationClipPtr HoldIdle(Hold hold);              // loop, 2 s: the weapon held, breathing
  static AnimationClipPtr Shoot(Hold hold);                 // once: recoil (a stab with the knife)
  static AnimationClipPtr Reload(Hold hold);  // once: kRifle/kPistolReloadSeconds; the knife has none (none)
};

}  // namespace engine
