// A soldier's weapon inventory armed with the shipped weapon table on a real
// engine and physics world, without a network: the camera at eye height looks
// along +Z. Each test runs in its own process (fresh GameSettings).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "rules/GameSettings.h"
#include "rules/WeaponCatalogue.h"
#include "tests/support/ArmedSoldierRig.h"
#include "weapons/FPSWeapon.h"
#include "weapons/PlayerWeapons.h"
#include "weapons/WeaponLoadout.h"
#include "weapons/WeaponTemplates.h"

class ArmedFixture : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;
  static constexpr int kPrimary = 0;

  void SetUp() override {
    RegisterWeaponTemplates(engine);
    engine::PhysicsWorld::Of(engine);
    engine::GameObject* root = engine.CreateObject("Soldier");
    weapons = root->AddComponent<PlayerWeapons>();
    camera = testing_support::ArmSoldierRig(engine, *root, *weapons);
  }

  void Run(double seconds, double frameSeconds = kFrame) {
    const int frames = static_cast<int>(seconds / frameSeconds + 0.5);
    for (int i = 0; i < frames; ++i) engine.Frame(frameSeconds);
  }
  // Sets the inventory up as the owner's and lets the first update equip slot 1.
  void SetUpAsOwner() {
    weapons->QuickSetup(true);
    Run(kFrame);
  }
  int CatalogueIndexOf(const std::string& name) const {
    for (size_t i = 0; i < weapons->totalWeapons.size(); ++i) {
      if (weapons->totalWeapons[i]->firstPersonWeapon->gameObject().name == name) return static_cast<int>(i);
    }
    return -1;
  }
  // Equips a weapon by name through its slot and waits out its take-in.
  FPSWeapon& Hold(const std::string& name) {
    const int index = CatalogueIndexOf(name);
    const int primaries = static_cast<int>(weapons->primaryWeapons.size());
    const int secondaries = static_cast<int>(weapons->secondaryWeapons.size());
    if (index < primaries) {
      weapons->selectedPrimary = index;
      weapons->GetWeaponToSelect(1);
    } else if (index < primaries + secondaries) {
      weapons->selectedSecondary = index - primaries;
      weapons->GetWeaponToSelect(2);
    } else {
      weapons->selectedSpecial = index - primaries - secondaries;
      weapons->GetWeaponToSelect(3);
    }
    Run(weapons->totalWeapons[static_cast<size_t>(index)]->timeToDeploy + 0.05);
    return *weapons->currentSelectedWeapon;
  }
  engine::GameObject* Wall(float z, const std::string& tag = "Untagged") {
    engine::GameObject* wall = engine.CreateObject("Wall");
    wall->tag = tag;
    wall->transform().SetPosition({0.0f, 1.7f, z});
    wall->AddComponent<engine::BoxCollider>()->SetSize({40.0f, 40.0f, 0.5f});
    return wall;
  }
  std::vector<engine::GameObject*> Impacts() const {
    std::vector<engine::GameObject*> found;
    for (engine::GameObject* object : engine.RootObjects()) {
      if (object->name.rfind("Impact", 0) == 0 && !object->isDestroyed()) found.push_back(object);
    }
    return found;
  }

  engine::ScopedLogCapture log;
  engine::Engine engine;
  PlayerWeapons* weapons = nullptr;
  engine::GameObject* camera = nullptr;
};
