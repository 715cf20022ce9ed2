// WeaponEntry: one row of the weapon table in content/weapons: the values a
// soldier template gives a weapon record, and how its models are built.
#pragma once

#include <optional>
#include <string>

#include "engine/math/Math.h"
#include "rules/AimType.h"
#include "rules/FireType.h"

struct WeaponEntry {
  std::string name;   // the weapon object's name: shown in the buy menu and the kill feed
  std::string model;  // model family: smg, rifle, sniper, launcher, shotgun, minigun, pistol, knife
  int cost = 0;
  FireType fireType = FireType::MachineGun;
  AimType aimType = AimType::None;
  float aimFOV = 60.0f;
  std::optional<engine::Vector3> sight;  // sight point in the first-person model
  std::string scopeTexture;
  float timeToDeploy = 1.0f;
  float reloadTime = 1.0f;
  float fireRate = 0.05f;
  float range = 500.0f;  // how far its shots reach; a blade's reach is a few units
  int bulletsPerClip = 30;
  int reserveBullets = 150;
  int headDamage = 30;
  int torsoDamage = 15;
  int limbsDamage = 10;
  std::string fireSound;
  std::string reloadSound;
  std::string takeInSound;
  bool doubleShoot = false;  // the shot's sound repeats 0.18 s later
  bool secondFlash = false;  // a second muzzle-flash mesh
};
