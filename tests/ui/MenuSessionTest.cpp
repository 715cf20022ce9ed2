// A match played through the menus' own buttons, as a person at the window
// would: each player presses the scoreboard's usable team button at match entry,
// one buys a weapon in the purchase window with the buy menu's buttons, and its
// hits then deal that weapon's damage and its kill is posted with that weapon.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"
#include "player/PlayerNetwork.h"
#include "tests/support/MatchRoom.h"
#include "ui/BuyMenu.h"
#include "ui/Scoreboard.h"
#include "weapons/FPSWeapon.h"
#include "weapons/PlayerWeapons.h"

namespace {

// A press as the pointer gives it: a button that is not usable ignores it.
void Press(engine::Button& button) { button.OnPointerClick(engine::PointerEventData{}); }

engine::Button& BuyButtonOf(BuyMenu& menu, int type, const std::string& label) {
  for (engine::Transform* item : menu.ContainerOf(type)->transform().children()) {
    if (item->gameObject().isDestroyed() || !item->gameObject().activeSelf()) continue;
    if (item->children().at(0)->gameObject().GetComponent<engine::Text>()->text == label) {
      return *item->children().at(8)->gameObject().GetComponent<engine::Button>();
    }
  }
  ADD_FAILURE() << "no item " << label;
  static engine::Button none;
  return none;
}

PlayerNetwork* CopyOf(const MatchPeer& viewer, const MatchPeer& owner) {
  for (const auto& soldier : viewer.rc->otherPlayers) {
    if (soldier && soldier->playerID() == owner.local()->actorNumber()) return soldier.Get();
  }
  return nullptr;
}

}  // namespace

using MenuSession = MatchRoom;

TEST_F(MenuSession, AScriptedPlayerPicksATeamBuysAWeaponAndFightsWithIt) {
  MatchPeer& a = Join("A", Settings("TDM"));
  MatchPeer& b = Join("B", Settings("TDM"));
  RunFor(0.3);
  ASSERT_TRUE(a.rc->gameObject().GetComponent<Scoreboard>()->enabled()) << "the scoreboard is open at match entry";
  Press(*a.rc->gameObject().GetComponent<Scoreboard>()->teamAButton);
  RunFor(0.3);
  EXPECT_FALSE(b.rc->gameObject().GetComponent<Scoreboard>()->teamAButton->interactable())
      << "team 1 is the larger now";
  Press(*b.rc->gameObject().GetComponent<Scoreboard>()->teamAButton);
  Press(*b.rc->gameObject().GetComponent<Scoreboard>()->teamBButton);
  ASSERT_TRUE(RunUntil([&] { return a.rc->ourPlayer && b.rc->ourPlayer && CopyOf(a, b) != nullptr; }));
  EXPECT_EQ(a.rc->ourPlayer->Team(), 1);
  EXPECT_EQ(b.rc->ourPlayer->Team(), 2);
  RunFor(0.5);

  a.rc->SetCash(800);
  a.rc->OpenBuyMenu();  // the buy hint's tap
  RunFor(0.1);
  BuyMenu& menu = *a.rc->gameObject().GetComponent<BuyMenu>();
  menu.OnCliCkSecondary();
  RunFor(0.1);
  Press(BuyButtonOf(menu, 2, "REVOLVER"));
  EXPECT_EQ(a.rc->GetCash(), 300);
  RunFor(0.1);
  const WeaponSet* held = a.rc->ourPlayer->playerWeapons->CurrentWeaponSet();
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held->firstPersonWeapon->gameObject().name, "Revolver");

  // The shooter's client reports its hits on its copy of the enemy, with the weapon it holds.
  const int weapon = a.rc->ourPlayer->playerWeapons->globalWeaponIndex;
  CopyOf(a, b)->ApplyDamage({weapon, 0, 0});
  RunFor(0.3);
  EXPECT_EQ(b.local()->customProperties().GetInt(keys::kPlayerHP), 10) << "a head hit of 90";
  CopyOf(a, b)->ApplyDamage({weapon, 1, 0});
  RunFor(0.3);
  EXPECT_TRUE(FeedHas(*b.rc, "[Revolver]", "B"));
  EXPECT_EQ(a.local()->customProperties().GetInt(keys::kKills), 1);
}
