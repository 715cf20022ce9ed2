// WeaponModel: builds the procedural model of a weapon table entry, first-person
// or third-person: the weapon object (named after the weapon, carrying its
// FPSWeapon) with the model under "Model" (animated by the weapon clips), the
// muzzle-flash meshes, the sight point and, for launchers, the mounted rocket
// and the launch point. Models are built from boxes, cylinders and spheres by
// family (smg, rifle, sniper, launcher, shotgun, minigun, pistol, knife).
#pragma once

#include "engine/core/GameObject.h"
#include "rules/WeaponEntry.h"

namespace engine {
class Engine;
class Transform;
}  // namespace engine
class FPSWeapon;

class WeaponModel {
 public:
  // Builds the weapon under parent and returns its FPSWeapon; the record's sight
  // point (aimObject) is returned through sightPoint when the entry has one.
  static FPSWeapon* Build(engine::Engine& engine, const WeaponEntry& entry, bool firstPerson, engine::Transform& parent,
                          engine::GameObject** sightPoint);
};
