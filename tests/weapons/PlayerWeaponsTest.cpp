// The weapon inventory: slot switching, room restrictions, the arms race, menus,
// aiming and the fire requests.
#include "ArmedFixture.h"
#include "engine/prefs/Prefs.h"
#include "match/RoomController.h"
#include "profile/PrefsFile.h"
#include "tests/support/TestSupport.h"

using WeaponInventory = ArmedFixture;

TEST_F(WeaponInventory, ThreeTapsOfTheSwitchCycleSecondarySpecialPrimary) {
  SetUpAsOwner();
  const int primaries = static_cast<int>(weapons->primaryWeapons.size());
  const int secondaries = static_cast<int>(weapons->secondaryWeapons.size());
  EXPECT_EQ(weapons->globalWeaponIndex, 0);
  const int expected[] = {primaries, primaries + secondaries, 0};
  for (int tap = 0; tap < 3; ++tap) {
    ++GameSettings::switchWeaponIndex;  // what the switch button does
    Run(kFrame);
    EXPECT_EQ(weapons->globalWeaponIndex, expected[tap]) << "tap " << tap + 1;
    EXPECT_EQ(weapons->currentSelectedWeapon->weaponIndex, expected[tap]);
  }
  EXPECT_EQ(GameSettings::switchWeaponIndex, 1) << "4 turns into 1";
  int shown = 0;
  for (const auto& record : weapons->totalWeapons) shown += record->firstPersonWeapon->gameObject().activeSelf();
  EXPECT_EQ(shown, 1) << "only the equipped weapon is shown";
}

TEST_F(WeaponInventory, RestrictedRoomsEquipTheirWeaponWhateverTheSlot) {
  weapons->QuickSetup(true);
  const int primaries = static_cast<int>(weapons->primaryWeapons.size());
  const struct {
    const char* room;
    bool rpg, sniper, pistol;
    int slot;
    int expected;
  } cases[] = {
      {"RpgOnly", true, false, false, 1, 3},
      {"SniperOnly", false, true, false, 1, 2},
      {"PistolOnly", false, false, true, 1, primaries},
      {"PistolOnly", false, false, true, 3, primaries},
  };
  for (const auto& c : cases) {
    weapons->isRpgOnly = c.rpg;
    weapons->isSniperOnly = c.sniper;
    weapons->isPistolOnly = c.pistol;
    weapons->GetWeaponToSelect(c.slot);
    EXPECT_EQ(weapons->globalWeaponIndex, c.expected) << c.room << " slot " << c.slot;
    weapons->selectedPrimary = 0;
  }
}

TEST_F(WeaponInventory, TheArmsRaceEquipsTheLadderAndStageThreeKeepsTheKnife) {
  testing_support::TempFolder folder("vantorq-arms");
  engine::Prefs::OpenGlobal(folder.path(), kPrefsFileName);
  auto* rc = engine.CreateObject("RoomController")->AddComponent<RoomController>();
  weapons->QuickSetup(true);
  weapons->isArms = true;
  const int primaries = static_cast<int>(weapons->primaryWeapons.size());
  const int knife = primaries + static_cast<int>(weapons->secondaryWeapons.size());
  rc->selectedPrimary = 4;
  weapons->SwitchWeaponArmsRace();
  EXPECT_EQ(weapons->globalWeaponIndex, 4) << "stage 0: the ladder's primary";
  rc->stepArms = 1;
  weapons->SwitchWeaponArmsRace();
  EXPECT_EQ(weapons->globalWeaponIndex, primaries) << "stage 1: the ladder's pistol";
  rc->stepArms = 2;
  weapons->SwitchWeaponArmsRace();
  EXPECT_EQ(weapons->globalWeaponIndex, knife) << "stage 2: the knife";
  rc->stepArms = 3;
  weapons->SwitchWeaponArmsRace();
  EXPECT_EQ(weapons->globalWeaponIndex, knife) << "stage 3 equips nothing: the knife stays";
}

TEST_F(WeaponInventory, ASwitchRequestWhileAMenuIsOpenWaitsUntilItCloses) {
  SetUpAsOwner();
  GameSettings::menuOpened = true;
  GameSettings::switchWeaponIndex = 2;
  Run(0.2);
  EXPECT_EQ(weapons->globalWeaponIndex, 0);
  GameSettings::menuOpened = false;
  Run(kFrame);
  EXPECT_EQ(weapons->globalWeaponIndex, static_cast<int>(weapons->primaryWeapons.size()));
}

TEST_F(WeaponInventory, TheScopeShowsAtOnceTheViewNarrowsOverFramesAndASwitchEndsAiming) {
  SetUpAsOwner();
  Hold("L11A3");
  const WeaponSet& sniper = *weapons->CurrentWeaponSet();
  GameSettings::mobileAiming = true;
  Run(kFrame);
  EXPECT_TRUE(weapons->isAimed);
  EXPECT_EQ(GameSettings::currentScopeTexture, sniper.scopeTexture);
  EXPECT_EQ(GameSettings::currentFOV, sniper.aimFOV);
  EXPECT_GT(weapons->mainPlayerCamera->fieldOfView, sniper.aimFOV + 1.0f) << "eases, not a jump";
  Run(1.0);
  EXPECT_NEAR(weapons->mainPlayerCamera->fieldOfView, sniper.aimFOV, 0.1f);
  GameSettings::switchWeaponIndex = 2;
  Run(kFrame);
  EXPECT_FALSE(weapons->isAimed);
  EXPECT_TRUE(GameSettings::currentScopeTexture.empty()) << "the overlay goes in the frame of the switch";
  EXPECT_EQ(GameSettings::currentFOV, GameSettings::defaultFOV);
}

TEST_F(WeaponInventory, HeldFireShootsOnceWithAPistolAndContinuouslyWithAMachineGun) {
  SetUpAsOwner();
  FPSWeapon& pistol = Hold("P226");
  const int clip = pistol.clip();
  GameSettings::mobileFiring = true;
  Run(1.0);
  EXPECT_EQ(pistol.clip(), clip - 1) << "one press, one shot";
  EXPECT_FALSE(GameSettings::mobileFiring);
  EXPECT_FALSE(weapons->isFiring);

  FPSWeapon& gun = Hold("UMP 40");
  GameSettings::mobileFiring = true;
  Run(0.5);
  EXPECT_TRUE(GameSettings::mobileFiring) << "the trigger stays held";
  EXPECT_TRUE(weapons->isFiring);
  EXPECT_LT(gun.clip(), gun.clipSize() - 3);
  GameSettings::mobileFiring = false;
  Run(kFrame);
  EXPECT_FALSE(weapons->isFiring);
}
