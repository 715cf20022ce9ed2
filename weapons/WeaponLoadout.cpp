// Weapon records and models from the weapon table.
#include "weapons/WeaponLoadout.h"

#include "engine/audio/ClipSynth.h"
#include "engine/core/Engine.h"
#include "rules/WeaponCatalogue.h"
#include "weapons/FPSWeapon.h"
#include "weapons/PlayerWeapons.h"
#include "weapons/WeaponModel.h"
#include "weapons/WeaponTemplates.h"

namespace {

const engine::Vector3 kFirstPersonWeaponRest{0.17f, -0.19f, 0.5f};  // below right of the view axis

WeaponSetPtr MakeRecord(engine::Engine& engine, const WeaponEntry& entry, engine::Transform& firstPersonHolder,
                        engine::Transform& thirdPersonHand) {
  engine::GameObject* sight = nullptr;
  FPSWeapon* firstPerson = WeaponModel::Build(engine, entry, true, firstPersonHolder, &sight);
  firstPerson->transform().SetLocalPosition(kFirstPersonWeaponRest);
  FPSWeapon* thirdPerson = WeaponModel::Build(engine, entry, false, thirdPersonHand, nullptr);
  // The hand hangs along -Y: the weapon points forward out of the fist.
  thirdPerson->transform().SetLocalPosition({0.0f, -0.08f, 0.02f});
  thirdPerson->transform().SetLocalEulerAngles({85.0f, 0.0f, 0.0f});
  auto record = std::make_shared<WeaponSet>(firstPerson, thirdPerson);
  record->weaponCost = entry.cost;
  record->fireType = entry.fireType;
  record->timeToDeploy = entry.timeToDeploy;
  record->reloadTime = entry.reloadTime;
  record->fireRate = entry.fireRate;
  record->range = entry.range;
  record->bulletsPerClip = entry.bulletsPerClip;
  record->reserveBullets = entry.reserveBullets;
  record->headDamage = entry.headDamage;
  record->torsoDamage = entry.torsoDamage;
  record->limbsDamage = entry.limbsDamage;
  record->fireSound = engine::ClipSynth::Named(entry.fireSound);
  record->reloadSound = engine::ClipSynth::Named(entry.reloadSound);
  record->takeInSound = engine::ClipSynth::Named(entry.takeInSound);
  record->aimType = entry.aimType;
  record->aimFOV = entry.aimFOV;
  record->aimObject = sight;
  record->scopeTexture = entry.scopeTexture;
  return record;
}

}  // namespace

void WeaponLoadout::Arm(engine::Engine& engine, PlayerWeapons& weapons, engine::Transform& holder,
                        engine::Transform& hand, const WeaponCatalogue& catalogue) {
  for (const WeaponEntry& entry : catalogue.primary)
    weapons.primaryWeapons.push_back(MakeRecord(engine, entry, holder, hand));
  for (const WeaponEntry& entry : catalogue.secondary) {
    weapons.secondaryWeapons.push_back(MakeRecord(engine, entry, holder, hand));
  }
  for (const WeaponEntry& entry : catalogue.special)
    weapons.specialWeapons.push_back(MakeRecord(engine, entry, holder, hand));
  weapons.concreteParticles = kImpactConcreteTemplate;
  weapons.metalParticles = kImpactMetalTemplate;
  weapons.woodParticles = kImpactWoodTemplate;
}
