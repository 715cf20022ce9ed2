// The scripted menu player.
#include "MenuPlayer.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"
#include "match/RoomController.h"
#include "player/PlayerNetwork.h"
#include "rules/ScoreboardRules.h"
#include "rules/WeaponCatalogue.h"
#include "ui/BuyMenu.h"
#include "ui/Scoreboard.h"

namespace {

// A press as the pointer gives it: a button that is not usable ignores it.
bool Press(engine::Button* button) {
  if (button == nullptr || !button->interactable() || !button->gameObject().activeInHierarchy()) return false;
  button->OnPointerClick(engine::PointerEventData{});
  return true;
}

// The slot (1, 2, 3) of a weapon in the weapon table, or 0.
int SlotOf(const std::string& name) {
  // The lists are searched in slot order and the first match wins, so index 0, 1 or 2 becomes slot
  // 1, 2 or 3. The comparison is exact, case included. The 0 for an unknown name makes Buy give up
  // before it opens the menu.
  const WeaponCatalogue& table = WeaponCatalogue::Shipped();
  const std::vector<WeaponEntry>* lists[] = {&table.primary, &table.secondary, &table.special};
  for (int slot = 0; slot < 3; ++slot) {
    for (const WeaponEntry& entry : *lists[slot]) {
      if (entry.name == name) return slot + 1;
    }
  }
  return 0;
}

// The price of a weapon in the weapon table, or 0.
int CostOf(const std::string& name) {
  const WeaponCatalogue& table = WeaponCatalogue::Shipped();
  for (const std::vector<WeaponEntry>* list : {&table.primary, &table.secondary, &table.special}) {
    for (const WeaponEntry& entry : *list) {
      if (entry.name == name) return entry.cost;
    }
  }
  return 0;
}

}  // namespace

void MenuPlayer::Print(const std::string& line) const {
  std::printf("menu player: %s\n", line.c_str());
  std::fflush(stdout);
}

void MenuPlayer::Update() {
  RoomController* rc = engine().FindObjectOfType<RoomController>();
  if (rc == nullptr || !rc->doneSetup) return;
  if (!teamPicked_ && picksTeam) PickTeam(*rc);
  if (rc->ourPlayer && rc->ourPlayer != seenSoldier_) {
    seenSoldier_ = rc->ourPlayer;
    spawnedAt_ = time().time();
    wanted_ = chooseWeapon ? chooseWeapon(*rc) : buyWeapon;
    choiceCash_ = rc->GetCash();
  }
  // A kill inside the purchase window pays for a weapon the spawn's cash did not:
  // a bot that has bought nothing yet this life chooses again with the new cash.
  if (chooseWeapon && rc->ourPlayer && rc->ourPlayer != boughtFor_ && !rc->ourPlayer->playerKilled &&
      rc->round().timeToPurchase > 0 && rc->GetCash() != choiceCash_) {
    choiceCash_ = rc->GetCash();
    wanted_ = chooseWeapon(*rc);
  }
  if (!wanted_.empty()) Buy(*rc);
  if (!showMenu.empty() && !shown_ && time().time() >= showAtSeconds) Show(*rc);
}

void MenuPlayer::PickTeam(RoomController& rc) {
  Scoreboard* board = rc.gameObject().GetComponent<Scoreboard>();
  if (board == nullptr || !board->enabled()) return;
  const char* pressed = nullptr;
  if (board->gameMode == 1) {
    if (Press(board->teamAButton.Get())) {
      pressed = "JOIN BLACK";
    } else if (Press(board->teamBButton.Get())) {
      pressed = "JOIN BLUE";
    }
  } else if (Press(board->joinButton.Get())) {
    pressed = "JOIN FIGHT";
  }
  if (pressed == nullptr) return;
  teamPicked_ = true;
  Print(std::string("presses ") + pressed + " on the scoreboard");
}

void MenuPlayer::Buy(RoomController& rc) {
  // A killed soldier stays until the respawn: nothing is bought for it.
  if (!rc.ourPlayer || rc.ourPlayer->playerKilled || rc.ourPlayer == boughtFor_ || rc.round().timeToPurchase <= 0)
    return;
  if (time().time() - spawnedAt_ < kBuyDelaySeconds) return;
  BuyMenu* menu = rc.gameObject().GetComponent<BuyMenu>();
  const int slot = SlotOf(wanted_);
  if (menu == nullptr || slot == 0) return;
  // The starting cash covers few weapons: the purchase waits (and says so once a
  // life) until kills have paid for it, and the soldier fights meanwhile.
  const int cost = CostOf(buyWeapon);
  if (rc.GetCash() < cost) {
    if (waitingFor_ != rc.ourPlayer) {
      waitingFor_ = rc.ourPlayer;
      Print("waits to buy " + buyWeapon + " (" + std::to_string(cost) + " $) with " + std::to_string(rc.GetCash()) +
            " $: it buys once the cash covers it");
    }
    return;
  }
  if (!rc.showBuyMenu()) {
    rc.OpenBuyMenu();  // the buy hint's tap
    return;
  }
  if (!menu->enabled()) return;
  const BuyMenu::BuySection section = static_cast<BuyMenu::BuySection>(slot - 1);
  if (menu->buySection != section) {
    if (slot == 1) menu->OnCliCkPrimary();
    if (slot == 2) menu->OnCliCkSecondary();
    if (slot == 3) menu->OnCliCkSpecial();
    return;
  }
  engine::GameObject* container = menu->ContainerOf(slot);
  if (container == nullptr || !container->activeInHierarchy()) return;
  const std::string label = ScoreboardRules::Upper(wanted_);
  for (engine::Transform* item : container->transform().children()) {
    if (item->gameObject().isDestroyed() || !item->gameObject().activeSelf()) continue;
    const auto* name = item->children().at(0)->gameObject().GetComponent<engine::Text>();
    if (name == nullptr || name->text != label) continue;
    const int before = rc.GetCash();
    Press(item->children().at(8)->gameObject().GetComponent<engine::Button>());
    boughtFor_ = rc.ourPlayer;  // one try per life
    const std::string price = item->children().at(1)->gameObject().GetComponent<engine::Text>()->text;
    if (rc.showBuyMenu()) {
      Print("cannot afford " + wanted_ + " (" + price + ") with " + std::to_string(before) + " $; closes the menu");
      menu->OnCliCkClose();
    } else {
      Print("buys " + wanted_ + " (" + price + ") in the buy menu: cash " + std::to_string(before) + " -> " +
            std::to_string(rc.GetCash()));
    }
    return;
  }
}

void MenuPlayer::Show(RoomController& rc) {
  if (showMenu == "scoreboard") {
    if (!rc.showScoreBoard()) rc.OnShowScroeBoardClick();  // the HUD's scoreboard button
    shown_ = true;
  } else if (showMenu == "buy" && rc.ourPlayer && rc.round().timeToPurchase > 0) {
    if (!rc.showBuyMenu()) rc.OpenBuyMenu();
    shown_ = true;
  }
  if (shown_) Print("opens the " + showMenu);
}
