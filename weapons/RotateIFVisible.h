// RotateIFVisible: the barrel of a rotary weapon. It idles at one turn per 4.5 s
// and spins at one turn per 0.5 s while its weapon fires: the first-person
// inventory's firing flag, or the third-person body's firing pose when
// isThridPerson. A barrel set to justRotate (or justRotate2) only turns, slowly,
// and ignores firing. The turn is an endless rotation tween made once per object
// when first enabled. An inventory not set by the template is looked for up the
// hierarchy (the weapon model sits below its soldier); the body's pose is handed
// in by the soldier that wears the weapon (bodyFiring), and reads as not firing
// without it.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class RotationTween;
}
class PlayerWeapons;

class RotateIFVisible : public engine::Component {
 public:
  static constexpr float kIdleCycleSeconds = 4.5f;
  static constexpr float kFiringCycleSeconds = 0.5f;

  engine::Handle<engine::RotationTween> tween;  // none until first enabled
  bool doRotate = false;                        // not read
  bool isSlow = true;
  engine::Handle<PlayerWeapons> playerWeapons;
  std::function<bool()> bodyFiring;  // the third-person body is in its firing pose
  bool isThridPerson = false;        // watch the body rather than the inventory
  bool justRotate = false;           // about the vertical, one turn every 10 to 20 s
  int32_t side = 1;                  // direction of the turn, +1 or -1
  bool justRotate2 = false;          // about x, one turn every 30 s with overshoot

  void OnEnable() override;
  void Update() override;

 private:
  bool WeaponFiring();
};
