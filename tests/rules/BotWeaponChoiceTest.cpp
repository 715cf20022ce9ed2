// The bot's purchase for the range it fights at and its choice of weapon in a
// fight, by tables on the shipped weapon table.
#include <gtest/gtest.h>

#include <string>

#include "rules/BotWeaponChoice.h"
#include "rules/WeaponCatalogue.h"

using Range = BotWeaponChoice::Range;

TEST(BotWeaponChoice, ABotBuysForItsRangeTheDearestOfThatKindItCanPay) {
  const WeaponCatalogue& table = WeaponCatalogue::Shipped();
  const struct {
    int cash;
    Range range;
    bool group;
    const char* bought;  // "" keeps what it holds
  } cases[] = {
      {5000, Range::Far, false, "L11A3"},
      {2300, Range::Far, false, "Assault Rifle"},  // no sniper rifle: a machine gun
      {1000, Range::Far, false, "Desert Eagle"},   // nor a machine gun: a pistol
      {600, Range::Far, false, "Revolver"},
      {5000, Range::Near, false, "Thumper"},
      {1600, Range::Near, false, "Shotgun"},
      {1150, Range::Near, false, "PDR"},              // no shotgun: a machine pistol
      {1000, Range::Near, false, "Desert Eagle"},     // the UZI fires less than the free gun: a pistol
      {5000, Range::Middle, false, "Assault Rifle"},  // the minigun is locked
      {1800, Range::Middle, false, "Thompson"},
      {1150, Range::Middle, false, "PDR"},
      {5000, Range::Middle, true, "rpg"},
      {2000, Range::Near, true, "Shotgun"},  // no launcher
      {600, Range::Middle, false, "Revolver"},
      {800, Range::Near, false, "Desert Eagle"},
      {300, Range::Middle, false, ""},
      {400, Range::Far, false, ""},
  };
  for (const auto& c : cases) {
    const auto purchase = BotWeaponChoice::ToBuy(table.primary, table.secondary, c.cash, c.range, c.group,
                                                 WeaponCatalogue::kLockedWeapon);
    std::string bought;
    if (purchase) bought = (purchase->slot == 1 ? table.primary : table.secondary)[purchase->index].name;
    EXPECT_EQ(bought, c.bought) << c.cash << " $, range " << static_cast<int>(c.range) << ", group " << c.group;
  }
  // A saver waits for a gun where a spender takes a pistol; elsewhere they agree.
  using Spending = BotWeaponChoice::Spending;
  for (const Range range : {Range::Near, Range::Middle, Range::Far}) {
    EXPECT_FALSE(BotWeaponChoice::ToBuy(table.primary, table.secondary, 1000, range, false,
                                        WeaponCatalogue::kLockedWeapon, Spending::SavesForAGun))
        << "range " << static_cast<int>(range);
  }
  const auto saverFarOff = BotWeaponChoice::ToBuy(table.primary, table.secondary, 1300, Range::Far, false,
                                                  WeaponCatalogue::kLockedWeapon, Spending::SavesForAGun);
  ASSERT_TRUE(saverFarOff);
  EXPECT_EQ(table.primary[saverFarOff->index].name, "AKM");
  EXPECT_NE(BotWeaponChoice::SpendingOf("Player1"), BotWeaponChoice::SpendingOf("Player2")) << "names fall either way";
  const auto unlocked = BotWeaponChoice::ToBuy(table.primary, table.secondary, 5000, Range::Middle, false);
  ASSERT_TRUE(unlocked);
  EXPECT_EQ(table.primary[unlocked->index].name, "Minigun") << "once unlocked";
}

TEST(BotWeaponChoice, TheRangeOfAFightIsNearBelow12MetresAndFarBeyond35) {
  EXPECT_EQ(BotWeaponChoice::RangeOf(5.0f), Range::Near);
  EXPECT_EQ(BotWeaponChoice::RangeOf(12.0f), Range::Middle);
  EXPECT_EQ(BotWeaponChoice::RangeOf(35.0f), Range::Middle);
  EXPECT_EQ(BotWeaponChoice::RangeOf(60.0f), Range::Far);
}

TEST(BotWeaponChoice, InAFightTheBotHoldsTheWeaponForTheRangeAndSwitchesWhenItsClipRunsDry) {
  using Held = BotWeaponChoice::Held;
  const Held smg{FireType::MachineGun, 0, 20, 100};
  const Held smgDryClip{FireType::MachineGun, 0, 0, 100};
  const Held smgEmpty{FireType::MachineGun, 0, 0, 0};
  const Held sniper{FireType::SniperRifle, 2400, 5, 30};
  const Held shotgun{FireType::Shotgun, 1500, 8, 32};
  const Held pistol{FireType::Pistol, 0, 12, 72};
  const Held eagle{FireType::Pistol, 700, 7, 35};
  const Held eagleDryClip{FireType::Pistol, 700, 0, 35};
  const Held eagleDry{FireType::Pistol, 700, 0, 0};
  const Held uzi{FireType::MachineGun, 900, 32, 160};
  const struct {
    const char* what;
    Held primary, secondary;
    bool inSight;
    float meters;
    int slot;
  } cases[] = {
      {"a machine gun between", smg, pistol, true, 20.0f, 1},
      {"the bought pistol far off", smg, eagle, true, 50.0f, 2},
      {"the bought pistol between: it holds what it bought", smg, eagle, true, 20.0f, 2},
      {"the free gun, aimed, outguns the free pistol far off", smg, pistol, true, 50.0f, 1},
      {"the bought machine pistol beside the free gun", smg, uzi, true, 20.0f, 2},
      {"the sniper rifle far off", sniper, pistol, true, 50.0f, 1},
      {"a pistol beside a sniper rifle near", sniper, eagle, true, 5.0f, 2},
      {"the shotgun near", shotgun, uzi, true, 5.0f, 1},
      {"the machine pistol beside a shotgun between", shotgun, uzi, true, 20.0f, 2},
      {"a dry clip mid-fight: the other weapon", smgDryClip, pistol, true, 20.0f, 2},
      {"a dry clip out of a fight: the primary, to reload", smgDryClip, pistol, false, 20.0f, 1},
      {"out of a fight: the bought pistol, drawn to reload", smg, eagleDryClip, false, 0.0f, 2},
      {"out of a fight: the bought one only while it has rounds", smg, eagleDry, false, 0.0f, 1},
      {"no rounds at all for the primary", smgEmpty, pistol, false, 20.0f, 2},
      {"the pistol that suits is dry: the primary", smg, eagleDry, true, 50.0f, 1},
      {"nothing left anywhere", smgEmpty, eagleDry, true, 20.0f, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BotWeaponChoice::SlotToHold(c.primary, c.secondary, c.inSight, c.meters), c.slot) << c.what;
  }
}
