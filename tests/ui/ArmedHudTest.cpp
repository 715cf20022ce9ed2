// The match screen with an armed soldier (the shipped weapon table, real physics,
// no network): the ammunition text follows the weapon, and auto-fire shoots only
// while the crosshair rests on a hit zone within the weapon's reach.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "player/PlayerNetwork.h"
#include "rules/WeaponCatalogue.h"
#include "tests/support/ArmedSoldierRig.h"
#include "tests/ui/RoomUIFixture.h"
#include "weapons/FPSWeapon.h"
#include "weapons/PlayerWeapons.h"
#include "weapons/WeaponLoadout.h"
#include "weapons/WeaponSet.h"
#include "weapons/WeaponTemplates.h"

class ArmedHud : public RoomUIFixture {
 protected:
  void Arm() {
    Build();
    RegisterWeaponTemplates(engine);
    engine::GameObject* root = engine.CreateObject("Soldier");
    // Without a network the soldier is nobody's: let it start before it is armed,
    // so that it does not set its inventory up as another player's copy.
    auto* soldier = root->AddComponent<PlayerNetwork>();
    Frames(1);
    weapons = root->AddComponent<PlayerWeapons>();
    soldier->playerWeapons = weapons;
    testing_support::ArmSoldierRig(engine, *root, *weapons);
    weapons->QuickSetup(true);
    rc->ourPlayer = soldier;
    Frames(60);  // the first weapon is taken out
    ASSERT_TRUE(weapons->currentSelectedWeapon);
  }
  // A soldier's hit zone straight ahead of the camera.
  engine::GameObject* BodyAhead(float z) {
    engine::GameObject* zone = engine.CreateObject("EnemyTorso");
    zone->tag = "Body";
    zone->transform().SetPosition({0.0f, 1.7f, z});
    auto* capsule = zone->AddComponent<engine::CapsuleCollider>();
    capsule->SetRadius(0.4f);
    capsule->SetHeight(1.0f);
    capsule->SetIsTrigger(true);
    return zone;
  }
  int ClipLeft() const { return weapons->currentSelectedWeapon->wSettings->bulletsPerClip; }
  void TapAutoFire() {
    input().BeginTouch(9, {W() - 142, 367});
    Frames(1);
    input().EndTouch(9, {W() - 142, 367});
    Frames(1);
  }

  PlayerWeapons* weapons = nullptr;
};

TEST_F(ArmedHud, TheAmmunitionTextShowsTheClipAndTheReserveOfTheEquippedWeapon) {
  Arm();
  const WeaponSet& record = *weapons->currentSelectedWeapon->wSettings;
  EXPECT_EQ(ui->weaponAndAmmoText->text,
            std::to_string(record.bulletsPerClip) + " / " + std::to_string(record.reserveBullets));
  EXPECT_NE(ui->weaponAndAmmoText->text, "");
  const int before = ClipLeft();
  GameSettings::mobileFiring = true;  // the trigger held for a moment
  Frames(20);
  GameSettings::mobileFiring = false;
  Frames(1);
  EXPECT_LT(ClipLeft(), before);
  EXPECT_EQ(ui->weaponAndAmmoText->text, std::to_string(ClipLeft()) + " / " + std::to_string(record.reserveBullets));
}

TEST_F(ArmedHud, AutoFireShootsOnlyWhileTheCrosshairRestsOnABody) {
  Arm();
  TapAutoFire();
  ASSERT_TRUE(ui->autoFire);
  const int full = ClipLeft();
  Frames(30);
  EXPECT_EQ(ClipLeft(), full) << "nothing in the sights";

  engine::GameObject* enemy = BodyAhead(20.0f);
  Frames(30);
  const int afterShots = ClipLeft();
  EXPECT_LT(afterShots, full) << "a body in the sights";

  enemy->transform().SetPosition({10.0f, 1.7f, 20.0f});  // it steps aside
  Frames(12);
  const int settled = ClipLeft();
  Frames(30);
  EXPECT_EQ(ClipLeft(), settled) << "the trigger is released";
  EXPECT_FALSE(GameSettings::mobileFiring);
}
