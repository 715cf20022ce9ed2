// Weapon inventory, owner only: the per-frame reading of the virtual input
// (slot switch, reload, fire, aim), the aim easing and the walking sway.
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "rules/GameSettings.h"
#include "weapons/FPSWeapon.h"
#include "weapons/PlayerWeapons.h"

namespace {
constexpr float kAimEaseRate = 19.0f;  // per second
constexpr float kSwayReturnRate = 5.0f;
constexpr float kTwoPi = 2.0f * engine::math::kPi;
}  // namespace

void PlayerWeapons::Update() {
  if (GameSettings::menuOpened) {
    isFiring = false;  // switch requests wait until the menu closes
    return;
  }
  if (GameSettings::switchWeaponIndex != previousWeaponIndex) {
    if (GameSettings::switchWeaponIndex > 3 || GameSettings::switchWeaponIndex <= 0)
      GameSettings::switchWeaponIndex = 1;
    previousWeaponIndex = GameSettings::switchWeaponIndex;
    GetWeaponToSelect(GameSettings::switchWeaponIndex);
  }
  FPSWeapon* weapon = currentSelectedWeapon.Get();
  if (weapon == nullptr || !weapon->wSettings) return;
  const WeaponSet& record = *weapon->wSettings;
  HandleReloadAndFire(*weapon);
  HandleAimToggle(record);
  if (weapon->isReloading) isAimed = false;
  EaseAim(*weapon, record);
  GameSettings::currentFOV = isAimed ? record.aimFOV : GameSettings::defaultFOV;
}

void PlayerWeapons::HandleReloadAndFire(FPSWeapon& weapon) {
  if (GameSettings::mobileReloading && !weapon.isReloading) weapon.ReloadRemote();
  GameSettings::mobileReloading = false;
  if (weapon.wSettings->fireType != FireType::MachineGun) {
    if (GameSettings::mobileFiring) {
      weapon.Fire();
      GameSettings::mobileFiring = false;  // one press, one shot
    }
    isFiring = false;
    return;
  }
  if (GameSettings::mobileFiring) {
    weapon.Fire();  // sets isFiring; the trigger stays held
  } else {
    isFiring = false;
  }
}

void PlayerWeapons::HandleAimToggle(const WeaponSet& record) {
  if (record.aimType != AimType::None && GameSettings::mobileAiming) {
    isAimed = !isAimed;
    const bool scope = isAimed && record.aimType == AimType::CameraOnly && !record.scopeTexture.empty();
    GameSettings::currentScopeTexture = scope ? record.scopeTexture : std::string();
  }
  GameSettings::mobileAiming = false;
}

void PlayerWeapons::EaseAim(FPSWeapon& weapon, const WeaponSet& record) {
  const float k = engine::math::Clamp01(kAimEaseRate * time().deltaTime());
  const bool hasSight = weapon.aimOffset != engine::math::kZero;
  const float targetFov = isAimed ? record.aimFOV : GameSettings::defaultFOV;
  if (mainPlayerCamera) mainPlayerCamera->fieldOfView += (targetFov - mainPlayerCamera->fieldOfView) * k;
  if (hasSight) {
    const engine::Vector3 target = isAimed ? weapon.aimOffset : weapon.defaultPosition;
    engine::Transform& t = weapon.transform();
    t.SetLocalPosition(t.localPosition() + (target - t.localPosition()) * k);
  }
  if (!isAimed) GameSettings::currentScopeTexture.clear();
}

void PlayerWeapons::FixedUpdate() {
  const Stride now = stride ? stride() : Stride{};
  DoWeaponBobbing(now.isMoving, now.isGrounded, now.speed);
}

void PlayerWeapons::DoWeaponBobbing(bool isMoving, bool isGrounded, float speed) {
  if (!firstPersonWeapons) return;
  engine::Transform& holder = firstPersonWeapons->transform();
  if (isMoving && isGrounded) {
    currentBobbingSpeed = bobbingSpeed * speed;
    const float s = std::sin(timer);
    timer += currentBobbingSpeed;
    if (timer > kTwoPi) timer -= kTwoPi;
    if (s != 0.0f) {
      holder.SetLocalPosition(
          {defaultSwayPosition.x, defaultSwayPosition.y, defaultSwayPosition.z - s * bobbingAmount});
    }
    return;
  }
  timer = 0.0f;
  const float k = engine::math::Clamp01(kSwayReturnRate * time().deltaTime());
  holder.SetLocalPosition(holder.localPosition() + (defaultSwayPosition - holder.localPosition()) * k);
}
