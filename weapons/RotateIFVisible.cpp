// Rotary barrel.
#include "weapons/RotateIFVisible.h"

#include "engine/anim/RotationTween.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "weapons/PlayerWeapons.h"

void RotateIFVisible::OnEnable() {
  if (tween) return;
  isSlow = true;
  const float turn = static_cast<float>(side) * 360.0f;
  if (justRotate2) {
    tween = engine::RotationTween::RotateForever(gameObject(), {turn, 0.0f, 0.0f}, 30.0f, engine::Ease::InOutBack);
  } else if (justRotate) {
    tween = engine::RotationTween::RotateForever(gameObject(), {0.0f, turn, 0.0f},
                                                 engine::Random::Global().Range(10.0f, 20.0f), engine::Ease::Linear);
  } else {
    tween = engine::RotationTween::RotateForever(gameObject(), {0.0f, 0.0f, 360.0f}, kIdleCycleSeconds,
                                                 engine::Ease::Linear);
  }
}

bool RotateIFVisible::WeaponFiring() {
  if (isThridPerson) {
    return bodyFiring && bodyFiring();
  }
  if (!playerWeapons) playerWeapons = gameObject().GetComponentInParent<PlayerWeapons>();
  return playerWeapons && playerWeapons->isFiring;
}

void RotateIFVisible::Update() {
  if (justRotate || !tween) return;
  const bool firing = WeaponFiring();
  if (firing && isSlow) {
    isSlow = false;
    tween->ChangeEndValue({0.0f, 0.0f, 360.0f}, kFiringCycleSeconds);
  } else if (!firing && !isSlow) {
    isSlow = true;
    tween->ChangeEndValue({0.0f, 0.0f, 360.0f}, kIdleCycleSeconds);
  }
}
