// HitBox: one hit zone of a remote soldier's body (a trigger collider tagged
// "Body"). A first-person shot that lands on it reports the hit, with the hit
// direction seen from the victim, to the victim's soldier. Frame thread only.
#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"

class PlayerNetwork;

class HitBox : public engine::Component {
 public:
  enum class BodyPart : int32_t { Head = 0, Torso = 1, Limbs = 2 };

  BodyPart bodyPart = BodyPart::Torso;
  engine::Handle<PlayerNetwork> playerNetwork;
  engine::Vector3 cameraRelative{0.0f};  // the last hit point in the soldier's local space

  void AssignVariables(PlayerNetwork* pn, BodyPart bp);
  // On the shooter's client: fills values[2] with the hit direction and hands the
  // damage values (weapon, body part, direction) to the soldier.
  void Damage(std::array<int32_t, 3> values, const engine::Vector3& hitPos);
};
