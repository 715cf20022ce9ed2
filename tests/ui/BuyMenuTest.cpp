// The buy menu in a real room: the local soldier spawned from its template, the
// menu opened through the match controller, purchases through the items' buttons.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"
#include "player/PlayerNetwork.h"
#include "profile/GameController.h"
#include "rules/ScoreboardRules.h"
#include "rules/WeaponCatalogue.h"
#include "tests/support/MatchRoom.h"
#include "tests/support/RoomControllerProbe.h"
#include "ui/BuyMenu.h"
#include "ui/WeaponBuy.h"
#include "weapons/FPSWeapon.h"
#include "weapons/PlayerWeapons.h"

namespace {

struct Item {
  engine::GameObject* object;
  std::string Text(size_t child) const {
    return object->transform().children().at(child)->gameObject().GetComponent<engine::Text>()->text;
  }
  engine::Color PriceColor() const {
    return object->transform().children().at(1)->gameObject().GetComponent<engine::Text>()->color;
  }
  engine::GameObject& Buy() const { return object->transform().children().at(8)->gameObject(); }
  WeaponBuy& Button() const { return *Buy().GetComponent<WeaponBuy>(); }
  std::string Label() const {
    return Buy().transform().children().at(0)->gameObject().GetComponent<engine::Text>()->text;
  }
  bool Clickable() const { return Buy().GetComponent<engine::Button>()->interactable(); }
  // A click as the pointer gives it: a button that is not interactable ignores it.
  void Click() const { Buy().GetComponent<engine::Button>()->OnPointerClick(engine::PointerEventData{}); }
  // The position of the one picture shown, or -1.
  int Picture() const {
    const auto& pictures = object->transform().children().at(9)->children();
    for (size_t i = 0; i < pictures.size(); ++i) {
      if (pictures[i]->gameObject().activeSelf()) return static_cast<int>(i);
    }
    return -1;
  }
};

}  // namespace

class BuyMenuRoom : public MatchRoom {
 protected:
  void SetUp() override {
    MatchRoom::SetUp();
    GameController::Instance().isWeaponUnlocked = false;
    peer = &Join("A", Settings("TDM"));
    rc = peer->rc.Get();
    menu = rc->gameObject().GetComponent<BuyMenu>();
    rc->CloseMenu(RoomController::Menu::Scoreboard);
    rc->SpawnPlayer(1, true);
    RunFor(0.1);
  }

  void Open(BuyMenu::BuySection section = BuyMenu::BuySection::Primary) {
    ASSERT_TRUE(rc->ourPlayer);
    RoomControllerProbe::Round(*rc).timeToPurchase = 15;
    if (!rc->showBuyMenu()) rc->OpenBuyMenu();
    ASSERT_TRUE(rc->showBuyMenu());
    RunFor(0.05);
    menu->buySection = section;
    RunFor(0.05);
  }

  // The items the shown section lists now.
  std::vector<Item> Items(int type) {
    std::vector<Item> items;
    for (engine::Transform* child : menu->ContainerOf(type)->transform().children()) {
      if (!child->gameObject().isDestroyed() && child->gameObject().activeSelf())
        items.push_back({&child->gameObject()});
    }
    return items;
  }

  std::string Held() const {
    const WeaponSet* held = rc->ourPlayer->playerWeapons->CurrentWeaponSet();
    return held != nullptr ? held->firstPersonWeapon->gameObject().name : "";
  }

  MatchPeer* peer = nullptr;
  RoomController* rc = nullptr;
  BuyMenu* menu = nullptr;
};

using Buying = BuyMenuRoom;

TEST_F(Buying, AWeaponTheCashDoesNotCoverShowsRedAndBuysNothing) {
  rc->SetCash(800);
  Open();
  const std::vector<Item> items = Items(1);
  ASSERT_EQ(items.size(), 9u);
  const Item& shotgun = items[4];
  EXPECT_EQ(shotgun.Text(0), "SHOTGUN");
  EXPECT_EQ(shotgun.Text(1), "1500 $");
  EXPECT_EQ(shotgun.PriceColor(), GameSettings::customRedColor);
  EXPECT_EQ(items[0].PriceColor(), GameSettings::drawColor);
  shotgun.Click();
  RunFor(0.1);
  EXPECT_TRUE(rc->showBuyMenu());
  EXPECT_TRUE(menu->enabled());
  EXPECT_EQ(rc->GetCash(), 800);
  EXPECT_EQ(menu->selectedPrimary, 0);
}

TEST_F(Buying, ItemsCarryTheRecordsTextsAndTheNamedWeaponsPictures) {
  Open();
  const std::vector<Item> items = Items(1);
  ASSERT_EQ(items.size(), 9u);
  const Item& akm = items[1];
  EXPECT_EQ(akm.Text(0), "AKM");
  EXPECT_EQ(akm.Text(1), "1200 $");
  EXPECT_EQ(akm.Text(2), "FIRE TYPE: MACHINEGUN");
  EXPECT_EQ(akm.Text(3), "AMMO PER CLIP: 30");
  EXPECT_EQ(akm.Text(4), "RESERVE AMMO: 120");
  EXPECT_EQ(akm.Text(5), "HEAD DAMAGE: 55");
  EXPECT_EQ(akm.Text(6), "TORSO DAMAGE: 24");
  EXPECT_EQ(akm.Text(7), "LIMBS DAMAGE: 15");
  EXPECT_EQ(akm.Label(), "BUY");
  EXPECT_EQ(items[0].Label(), "EQUIPPED");
  EXPECT_EQ(items[0].Text(1), "0 $");
  // UMP 40, AKM, L11A3, rpg, Shotgun, Minigun, Assault Rifle, Thompson, Thumper.
  const int pictures[] = {0, 1, 6, 7, 5, 10, 3, 2, 9};
  for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i].Picture(), pictures[i]) << items[i].Text(0);
  menu->buySection = BuyMenu::BuySection::Secondary;
  RunFor(0.05);
  const std::vector<Item> secondary = Items(2);
  ASSERT_EQ(secondary.size(), 5u);
  EXPECT_EQ(secondary[0].Picture(), -1) << "P226 has no picture";
  EXPECT_EQ(secondary[3].Picture(), 4);
  EXPECT_EQ(secondary[4].Picture(), 8);
  EXPECT_FALSE(menu->windowPrimary->activeSelf());
  EXPECT_FALSE(menu->windowPrimary->transform().parent()->gameObject().activeSelf());
}

TEST_F(Buying, APurchaseChargesClosesTheMenuAndEquipsTheWeaponShortlyAfter) {
  rc->SetCash(3000);
  Open();
  Items(1)[1].Click();  // AKM, 1200
  EXPECT_EQ(rc->GetCash(), 1800);
  EXPECT_FALSE(rc->showBuyMenu());
  EXPECT_EQ(Held(), "UMP 40") << "not before 0.035 s";
  RunFor(0.1);
  EXPECT_FALSE(menu->enabled());
  EXPECT_EQ(Held(), "AKM");
  EXPECT_EQ(rc->ourPlayer->playerWeapons->selectedPrimary, 1);
  Open();
  const std::vector<Item> items = Items(1);
  EXPECT_EQ(items[1].Label(), "EQUIPPED");
  EXPECT_EQ(items[1].Text(1), "0 $");
  EXPECT_EQ(items[0].Label(), "BUY");
  EXPECT_EQ(items[0].Text(1), "0 $") << "the default weapon costs nothing";
  EXPECT_EQ(items[4].Text(1), "1500 $");
}

TEST_F(Buying, TheEquippedWeaponBoughtAgainCostsNothing) {
  rc->SetCash(3000);
  Open();
  Items(1)[1].Click();  // AKM, 1200
  RunFor(0.1);
  ASSERT_EQ(rc->GetCash(), 1800);
  Open();
  Items(1)[1].Click();  // the equipped AKM
  EXPECT_EQ(rc->GetCash(), 1800);
  EXPECT_FALSE(rc->showBuyMenu());
  EXPECT_EQ(menu->selectedPrimary, 1);
}

TEST_F(Buying, EveryOpeningStartsAtThePrimarySection) {
  Open(BuyMenu::BuySection::Special);
  rc->OpenBuyMenu();  // closes it
  ASSERT_FALSE(rc->showBuyMenu());
  menu->buySection = BuyMenu::BuySection::Special;
  rc->OpenBuyMenu();
  ASSERT_TRUE(rc->showBuyMenu());
  EXPECT_EQ(menu->buySection, BuyMenu::BuySection::Primary);
}

TEST_F(Buying, EachSectionBuysItsSlotAndEquipsIt) {
  struct Case {
    BuyMenu::BuySection section;
    int type;
    size_t item;
    int cost;
    const char* name;
  };
  const Case cases[] = {{BuyMenu::BuySection::Primary, 1, 6, 2000, "Assault Rifle"},
                        {BuyMenu::BuySection::Secondary, 2, 1, 700, "Desert Eagle"},
                        {BuyMenu::BuySection::Special, 3, 0, 0, "Knife"}};
  rc->SetCash(5000);
  int cash = 5000;
  for (const Case& c : cases) {
    Open(c.section);
    std::vector<Item> items = Items(c.type);
    ASSERT_GT(items.size(), c.item) << c.name;
    EXPECT_EQ(items[c.item].Text(0), ScoreboardRules::Upper(c.name));
    items[c.item].Click();
    cash -= c.cost;
    EXPECT_EQ(rc->GetCash(), cash) << c.name;
    EXPECT_EQ(menu->SelectionOf(c.type), static_cast<int>(c.item));
    RunFor(0.1);
    EXPECT_EQ(Held(), c.name);
  }
}

TEST_F(Buying, TheSixthItemStaysLockedUntilTheWeaponUnlock) {
  rc->SetCash(9000);
  Open();
  Item minigun = Items(1)[5];
  EXPECT_EQ(minigun.Text(0), "MINIGUN");
  EXPECT_TRUE(minigun.Button().achevmentMessage->activeSelf());
  EXPECT_FALSE(minigun.Button().textButton->activeSelf());
  EXPECT_FALSE(minigun.Clickable());
  EXPECT_TRUE(Items(1)[4].Clickable());
  minigun.Click();  // a locked button ignores the click
  EXPECT_EQ(rc->GetCash(), 9000);
  rc->OnShowScroeBoardClick();  // the menu closes for the scoreboard
  RunFor(0.05);
  rc->OnShowScroeBoardClick();
  RunFor(0.05);
  GameController::Instance().isWeaponUnlocked = true;
  Open();
  minigun = Items(1)[5];
  EXPECT_FALSE(minigun.Button().achevmentMessage->activeSelf());
  EXPECT_TRUE(minigun.Clickable());
  minigun.Click();
  EXPECT_EQ(rc->GetCash(), 5000);
}

TEST_F(Buying, PricesAreHeldMaskedAndReadBackExactly) {
  Open();
  const WeaponCatalogue& table = WeaponCatalogue::Shipped();
  ASSERT_EQ(menu->primaryWeaponsTmp.size(), table.primary.size());
  const std::vector<Item> items = Items(1);
  for (size_t i = 0; i < table.primary.size(); ++i) {
    const int price = i == 0 ? 0 : table.primary[i].cost;
    const int stored = menu->primaryWeaponsTmp[i].obfuscatedPrice;
    EXPECT_EQ(GameSettings::UnmaskAmount(stored), price) << table.primary[i].name;
    EXPECT_EQ(items[i].Button().price, stored);
    if (price != 0) {
      EXPECT_NE(stored, price) << "held masked";
    }
  }
  menu->selectedPrimary = 3;
  EXPECT_EQ(menu->GetWeaponCost(1), 3000);
  EXPECT_EQ(menu->GetWeaponCost(2), 0);
  EXPECT_EQ(menu->GetWeaponCost(0), -1);
  EXPECT_EQ(menu->GetWeaponCost(4), -1);
}

TEST_F(Buying, TheSelectionLastsIntoTheNextSpawnAndReturnsToTheFirstAtDeath) {
  rc->SetCash(3000);
  Open(BuyMenu::BuySection::Secondary);
  Items(2)[4].Click();  // PDR
  RunFor(0.1);
  EXPECT_EQ(Held(), "PDR");
  // A respawn without a death (a team change) keeps the selection.
  rc->SpawnPlayer(1, false);
  RunFor(0.1);
  EXPECT_EQ(rc->ourPlayer->playerWeapons->selectedSecondary, 4);
  EXPECT_EQ(Held(), "UMP 40") << "every spawn equips the primary slot first";
  GameSettings::switchWeaponIndex = 2;
  // The death: every selection returns to the first weapon, the primary slot first.
  rc->PrepareRespawn(-peer->local()->actorNumber(), false, 0);
  EXPECT_EQ(menu->selectedPrimary, 0);
  EXPECT_EQ(menu->selectedSecondary, 0);
  EXPECT_EQ(menu->selectedSpecial, 0);
  EXPECT_EQ(GameSettings::switchWeaponIndex, 1);
  rc->SpawnPlayer(1, false);
  RunFor(0.1);
  EXPECT_EQ(rc->ourPlayer->playerWeapons->selectedSecondary, 0);
}
