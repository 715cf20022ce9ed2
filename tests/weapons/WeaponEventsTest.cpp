// What a weapon tells the floors above it: one `fired` per shot from the weapon
// that shot, with what the soldier makes of it, `reloadStarted` when a reload
// begins, and `rocketLaunched` from the launcher's muzzle.
#include <vector>

#include "ArmedFixture.h"

namespace {

using WeaponEvents = ArmedFixture;

// Every event of every weapon instance of an inventory, in the order raised.
struct EventLog {
  std::vector<FPSWeapon::Shot> shots;
  std::vector<const FPSWeapon*> reloads;
  std::vector<const engine::Transform*> rockets;
  std::vector<engine::Subscription> subscriptions;

  explicit EventLog(PlayerWeapons& weapons) {
    for (const WeaponSetPtr& record : weapons.totalWeapons) {
      for (FPSWeapon* weapon : {record->firstPersonWeapon.Get(), record->thirdPersonWeapon.Get()}) {
        subscriptions.push_back(weapon->fired.Subscribe([this](const FPSWeapon::Shot& s) { shots.push_back(s); }));
        subscriptions.push_back(weapon->reloadStarted.Subscribe([this](const FPSWeapon& w) { reloads.push_back(&w); }));
        subscriptions.push_back(
            weapon->rocketLaunched.Subscribe([this](const engine::Transform& t) { rockets.push_back(&t); }));
      }
    }
  }
};
}  // namespace

TEST_F(WeaponEvents, AShotRaisesFiredOnceFromTheWeaponThatShotWithItsCallAndKick) {
  SetUpAsOwner();
  const struct {
    const char* weapon;
    bool sentPerShot;  // a single-shot weapon sends each shot; an automatic streams its trigger
    float viewKick;
  } cases[] = {{"AKM", false, 0.41f},
               {"P226", true, 0.41f},
               {"Shotgun", true, 1.95f},
               {"L11A3", true, 1.95f},
               {"Knife", true, 0.41f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.weapon);
    FPSWeapon& held = Hold(c.weapon);
    EventLog log(*weapons);
    Run(1.0);  // past the fire clock of every weapon, in short frames: no shots to catch up
    held.Fire();
    ASSERT_EQ(log.shots.size(), 1u);
    EXPECT_EQ(log.shots[0].weapon, &held);
    EXPECT_EQ(log.shots[0].sentPerShot, c.sentPerShot);
    EXPECT_FLOAT_EQ(log.shots[0].viewKick, c.viewKick);
    EXPECT_GT(log.shots[0].crosshairGap, 0.0f);
    EXPECT_TRUE(log.reloads.empty());
  }
}

TEST_F(WeaponEvents, AThirdPersonCopyRaisesFiredForTheBodyToo) {
  weapons->QuickSetup(false);
  weapons->globalWeaponIndex = CatalogueIndexOf("AKM");
  weapons->SwitchWeaponRemote();
  FPSWeapon& copy = *weapons->currentSelectedWeapon;
  ASSERT_TRUE(copy.isThirdPerson);
  EventLog log(*weapons);
  Run(0.2);
  copy.Fire();
  ASSERT_EQ(log.shots.size(), 1u);
  EXPECT_EQ(log.shots[0].weapon, &copy);
  copy.ReloadNetworkSync();
  ASSERT_EQ(log.reloads.size(), 1u) << "another client's reload, shown on the copy";
  EXPECT_EQ(log.reloads[0], &copy);
}

TEST_F(WeaponEvents, AReloadRaisesReloadStartedOnceWhenItBegins) {
  SetUpAsOwner();
  FPSWeapon& gun = Hold("AKM");
  gun.bulletsLeft = GameSettings::MaskCount(10);
  EventLog log(*weapons);
  GameSettings::mobileReloading = true;
  Run(kFrame);
  ASSERT_EQ(log.reloads.size(), 1u);
  EXPECT_EQ(log.reloads[0], &gun);
  EXPECT_EQ(gun.clip(), 10) << "raised as the reload begins, before any round moves";
  Run(gun.wSettings->reloadTime + 0.1);
  EXPECT_EQ(gun.clip(), 30);
  EXPECT_EQ(log.reloads.size(), 1u);
  EXPECT_TRUE(log.shots.empty());
}

TEST_F(WeaponEvents, TheLauncherRaisesRocketLaunchedFromItsMuzzle) {
  SetUpAsOwner();
  FPSWeapon& launcher = Hold("rpg");
  ASSERT_TRUE(launcher.projectilePos);
  EventLog log(*weapons);
  launcher.Fire();
  ASSERT_EQ(log.rockets.size(), 1u);
  EXPECT_EQ(log.rockets[0], &launcher.projectilePos->transform());
  EXPECT_EQ(log.shots.size(), 1u);
}
