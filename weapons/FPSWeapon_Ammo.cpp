// Weapon behaviour: manual, automatic and remote reloads, and refills.
#include <algorithm>

#include "engine/core/Engine.h"
#include "weapons/FPSWeapon.h"

namespace {
constexpr float kReloadAfterEmptyingShotSeconds = 0.5f;
constexpr float kRocketShownAfterReloadStartSeconds = 0.5f;
}  // namespace

void FPSWeapon::ReloadRemote() {
  if (isThirdPerson || !wSettings) return;
  if (clip() >= clipSize() || reserve() <= 0) return;
  StartReload(false);
}

void FPSWeapon::StartReload(bool extraDelay) { StartRoutine("Reload", Reload(extraDelay)); }

engine::Routine FPSWeapon::Reload(bool extraDelay) {
  isReloading = true;
  if (extraDelay) co_await engine::Seconds(kReloadAfterEmptyingShotSeconds);
  const WeaponSetPtr record = wSettings;
  if (fpsAnimations.reload) PlayClip(fpsAnimations.reload, fpsAnimations.reload->length() / record->reloadTime);
  if (record->fireType == FireType::Rocket) {
    StartRoutine("RocketReappear", RocketReappear(kRocketShownAfterReloadStartSeconds));
  }
  if (!isThirdPerson) reloadStarted.Raise(*this);
  PlaySound(record->reloadSound);
  co_await engine::Seconds(record->reloadTime);

  const int size = clipSize();
  int inClip = clip();
  int inReserve = reserve();
  if (inClip <= 0) {
    // A clip that went below zero (several shots in one frame) is simply refilled.
    inClip = std::min(size, inReserve);
    inReserve -= inClip;
  } else {
    const int moved = std::min(size - inClip, inReserve);
    inClip += moved;
    inReserve -= moved;
  }
  bulletsLeft = GameSettings::MaskCount(inClip);
  reserveBulletsLeft = GameSettings::MaskCount(inReserve);
  WriteBackCounts();
  isReloading = false;
}

void FPSWeapon::ReloadNetworkSync() {
  if (!wSettings) return;
  reloadStarted.Raise(*this);
  if (wSettings->fireType == FireType::Rocket) {
    StartRoutine("RocketReappear",
                 RocketReappear(std::max(0.0f, wSettings->reloadTime - kRocketShownAfterReloadStartSeconds)));
  }
  PlaySound(wSettings->reloadSound);
}

bool FPSWeapon::RefillAmmo() {
  if (!wSettings || reserve() >= reserveSize()) return false;
  reserveBulletsLeft = GameSettings::MaskCount(std::min(reserveSize(), reserve() + clipSize()));
  WriteBackCounts();
  return true;
}

void FPSWeapon::WriteBackCounts() {
  wSettings->reserveBullets = reserve();
  wSettings->bulletsPerClip = clip();
}
