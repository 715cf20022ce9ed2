// HitBox: one hit zone of a soldier's body (a trigger collider tagged "Body"),
// what a shot or a rocket blast hits. A hit that lands on it is measured in the
// soldier's own frame for the hit direction seen from the victim, and raised as
// `hit` with the damage values; the soldier that owns the zone subscribes and
// takes the damage. Frame thread only.
#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"

class HitBox : public engine::Component {
 public:
  enum class BodyPart : int32_t { Head = 0, Torso = 1, Limbs = 2 };

  BodyPart bodyPart = BodyPart::Torso;
  engine::Handle<engine::GameObject> soldier;  // whose frame measures the hit; no hit counts without one
  engine::Vector3 cameraRelative{0.0f};        // the last hit point in the soldier's local space

  // The damage values of one hit: weapon (catalogue index or raw amount), body
  // part, hit direction (HitDirection on the wire).
  engine::Event<const std::array<int32_t, 3>&> hit;

  void AssignVariables(engine::GameObject* owner, BodyPart bp);
  // On the shooter's client: fills values[2] with the hit direction and raises
  // the damage values (weapon, body part, direction) to the soldier.
  void Damage(std::array<int32_t, 3> values, const engine::Vector3& hitPos);
};
