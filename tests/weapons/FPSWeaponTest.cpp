// Firing, spread, impacts, reloads and refills of the weapon behaviour.
#include "ArmedFixture.h"
#include "weapons/HitBox.h"

namespace {
// A hit zone in front of the camera; its last hit point shows whether a ray reached it.
HitBox& Target(engine::Engine& engine, float z) {
  engine::GameObject* soldier = engine.CreateObject("Victim");
  engine::GameObject* zone = engine.CreateObject("Torso", &soldier->transform());
  zone->tag = "Body";
  zone->transform().SetPosition({0.0f, 1.7f, z});
  auto* box = zone->AddComponent<engine::BoxCollider>();
  box->SetSize({1.0f, 1.0f, 0.4f});
  box->SetIsTrigger(true);
  auto* hit = zone->AddComponent<HitBox>();
  hit->AssignVariables(soldier, HitBox::BodyPart::Torso);
  hit->cameraRelative = {9.0f, 9.0f, 9.0f};
  return *hit;
}
}  // namespace

using FiringAndReloading = ArmedFixture;

TEST_F(FiringAndReloading, AfterAPauseTheFirstShotIsImmediateAndAHeldMachineGunKeepsItsRate) {
  SetUpAsOwner();
  FPSWeapon& gun = Hold("UMP 40");  // 0.09 s between shots
  const int full = gun.clip();
  gun.Fire();
  EXPECT_EQ(gun.clip(), full - 1) << "the first shot after a pause goes at once";
  for (int i = 0; i < 54; ++i) {  // 0.9 s held at 60 frames per second
    engine.Frame(kFrame);
    gun.Fire();
  }
  EXPECT_NEAR(full - 1 - gun.clip(), 10, 1) << "1 / fireRate shots per second";
  const int before = gun.clip();
  engine.Frame(0.3);
  gun.Fire();
  EXPECT_NEAR(before - gun.clip(), 3, 1) << "a long frame catches up";
}

TEST_F(FiringAndReloading, AShotgunShotCastsSevenPelletsAndSpendsOneRound) {
  SetUpAsOwner();
  Wall(20.0f);
  FPSWeapon& shotgun = Hold("Shotgun");
  const int clip = shotgun.clip();
  shotgun.Fire();
  EXPECT_EQ(Impacts().size(), 7u);
  EXPECT_EQ(shotgun.clip(), clip - 1);
  EXPECT_EQ(shotgun.wSettings->bulletsPerClip, clip - 1) << "the record shows the live clip";
}

TEST_F(FiringAndReloading, AimedShotsGoAlongTheViewAxisAfterABurst) {
  SetUpAsOwner();
  Wall(30.0f);
  FPSWeapon& gun = Hold("AKM");
  for (int i = 0; i < 8; ++i) {
    engine.Frame(0.1);
    gun.Fire();
  }
  EXPECT_GT(gun.bulletSpread, 1.0f);
  for (engine::GameObject* impact : Impacts()) engine.Destroy(impact);
  engine.Frame(kFrame);
  GameSettings::mobileAiming = true;
  Run(0.3);
  ASSERT_TRUE(weapons->isAimed);
  ASSERT_GT(gun.bulletSpread, 0.5f) << "the spread is still there, only not applied";
  gun.Fire();
  const auto impacts = Impacts();
  ASSERT_EQ(impacts.size(), 1u);
  EXPECT_NEAR(impacts[0]->transform().position().x, 0.0f, 1e-3f);
  EXPECT_NEAR(impacts[0]->transform().position().y, 1.7f, 1e-3f);
}

TEST_F(FiringAndReloading, WithoutDecayTheSpreadReachesItsCeilingAfterTenShotsOfATenthSecondWeapon) {
  weapons->QuickSetup(false);
  const int akm = CatalogueIndexOf("AKM");
  weapons->totalWeapons[static_cast<size_t>(akm)]->fireRate = 0.1f;
  weapons->globalWeaponIndex = akm;
  weapons->SwitchWeaponRemote();
  FPSWeapon& copy = *weapons->currentSelectedWeapon;
  ASSERT_TRUE(copy.isThirdPerson);
  copy.gameObject().SetActive(false);  // no decay routine runs on an inactive weapon
  for (int i = 0; i < 10; ++i) {
    engine.Frame(0.1);
    copy.Fire();
  }
  EXPECT_NEAR(copy.bulletSpread, 3.5f, 1e-4f);
  EXPECT_EQ(copy.clip(), copy.clipSize()) << "a third-person copy spends nothing";
}

TEST_F(FiringAndReloading, TheKnifeReachesThreeUnitsSpendsNothingAndLeavesNoImpact) {
  SetUpAsOwner();
  HitBox& near = Target(engine, 2.5f);
  FPSWeapon& knife = Hold("Knife");
  const int clip = knife.clip();
  knife.Fire();
  EXPECT_NE(near.cameraRelative, engine::Vector3(9.0f, 9.0f, 9.0f)) << "a hit at 2.5 units";
  engine.Destroy(&near.gameObject().transform().root().gameObject());
  engine.Frame(1.0);
  HitBox& far = Target(engine, 3.6f);
  Wall(2.8f);
  engine.Frame(1.0);
  knife.Fire();
  EXPECT_EQ(far.cameraRelative, engine::Vector3(9.0f, 9.0f, 9.0f));
  EXPECT_TRUE(Impacts().empty()) << "the knife leaves no mark on walls";
  EXPECT_EQ(knife.clip(), clip);
}

TEST_F(FiringAndReloading, AReloadMovesRoundsFromTheReserveByTheTable) {
  SetUpAsOwner();
  FPSWeapon& gun = Hold("AKM");  // 30 rounds a clip
  ASSERT_EQ(gun.clipSize(), 30);
  const struct {
    int clip, reserve, clipAfter, reserveAfter;
  } cases[] = {{10, 12, 22, 0}, {10, 50, 30, 30}, {0, 20, 20, 0}, {-2, 100, 30, 70}};
  for (const auto& c : cases) {
    gun.bulletsLeft = GameSettings::MaskCount(c.clip);
    gun.reserveBulletsLeft = GameSettings::MaskCount(c.reserve);
    GameSettings::mobileReloading = true;
    Run(kFrame);
    EXPECT_TRUE(gun.isReloading);
    Run(gun.wSettings->reloadTime + 0.1);
    EXPECT_FALSE(gun.isReloading);
    EXPECT_EQ(gun.clip(), c.clipAfter) << c.clip << " + " << c.reserve;
    EXPECT_EQ(gun.reserve(), c.reserveAfter) << c.clip << " + " << c.reserve;
    EXPECT_EQ(gun.wSettings->reserveBullets, c.reserveAfter);
  }
}

TEST_F(FiringAndReloading, TheEmptyingShotReloadsAfterHalfASecondAndASwitchAwayLosesTheReload) {
  SetUpAsOwner();
  FPSWeapon& gun = Hold("AKM");
  gun.bulletsLeft = GameSettings::MaskCount(1);
  gun.Fire();
  EXPECT_EQ(gun.clip(), 0);
  EXPECT_TRUE(gun.isReloading) << "at once, in the frame of the shot";
  Run(gun.wSettings->reloadTime + 0.1);
  EXPECT_EQ(gun.clip(), 0) << "the extra half second is still running";
  Run(0.5);
  EXPECT_EQ(gun.clip(), 30);

  gun.bulletsLeft = GameSettings::MaskCount(0);
  const int reserve = gun.reserve();
  Run(kFrame);
  GameSettings::mobileReloading = true;
  Run(0.6);
  ASSERT_TRUE(gun.isReloading);
  GameSettings::switchWeaponIndex = 2;
  Run(kFrame);
  GameSettings::switchWeaponIndex = 1;
  Run(kFrame);
  EXPECT_EQ(gun.reserve(), reserve) << "no rounds moved";
  EXPECT_TRUE(gun.isReloading) << "back with an empty clip, a new reload starts";
}

TEST_F(FiringAndReloading, RestrictedRoomsGiveEveryWeaponAReserveOf999) {
  weapons->QuickSetup(true);
  weapons->isSniperOnly = true;
  Run(kFrame);
  EXPECT_EQ(weapons->currentSelectedWeapon->reserve(), 999);
  EXPECT_EQ(weapons->CurrentWeaponSet()->reserveBullets, 999);
}

TEST_F(FiringAndReloading, ARefillAddsOneClipUpToTheReserveSizeAndSaysWhenItIsFull) {
  SetUpAsOwner();
  FPSWeapon& gun = Hold("AKM");
  gun.defaultReserveBulelts = GameSettings::MaskCount(150);
  gun.reserveBulletsLeft = GameSettings::MaskCount(120);
  EXPECT_TRUE(gun.RefillAmmo());
  EXPECT_EQ(gun.reserve(), 150);
  EXPECT_FALSE(gun.RefillAmmo());
  EXPECT_EQ(gun.reserve(), 150);
}
