// WeaponSet: one weapon of one soldier, shared by its first-person and its
// third-person model. The soldier templates configure the records from the
// weapon table; while the soldier lives, its first-person weapon writes the
// rounds now in the clip and in reserve back into bulletsPerClip and
// reserveBullets (the heads-up display and the buy menu read them).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "rules/AimType.h"
#include "rules/FireType.h"
#include "rules/GameSettings.h"

class FPSWeapon;

struct WeaponSet {
  WeaponSet(FPSWeapon* firstPerson, FPSWeapon* thirdPerson);

  engine::Handle<FPSWeapon> firstPersonWeapon;
  engine::Handle<FPSWeapon> thirdPersonWeapon;  // may be none
  int32_t weaponCost = 0;                       // match cash
  FireType fireType = FireType::MachineGun;
  float timeToDeploy = 1.0f;  // seconds from equipping to ready
  float reloadTime = 1.0f;    // seconds
  float fireRate = 0.05f;     // seconds between shots
  float range = 500.0f;       // how far a shot reaches
  int32_t bulletsPerClip = 30;
  int32_t reserveBullets = 150;
  int32_t headDamage = 30;
  int32_t torsoDamage = 15;
  int32_t limbsDamage = 10;
  engine::AudioClipPtr fireSound;
  engine::AudioClipPtr reloadSound;
  engine::AudioClipPtr takeInSound;
  AimType aimType = AimType::None;
  float aimFOV = GameSettings::defaultFOV;       // degrees while aiming
  engine::Handle<engine::GameObject> aimObject;  // sight point of the first-person model, may be none
  std::string scopeTexture;                      // scope overlay picture for CameraOnly; empty: none
  int32_t obfuscatedPrice = 0;                   // masked price kept by the buy menu
  bool showThis = true;                          // configuration flag; nothing reads it
};

using WeaponSetPtr = std::shared_ptr<WeaponSet>;
