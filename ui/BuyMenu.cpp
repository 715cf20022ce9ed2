// Buy menu prices.
#include "ui/BuyMenu.h"

#include "match/RoomController.h"
#include "player/PlayerNetwork.h"

int BuyMenu::SelectedPrice(int /*type*/) const {
  // The weapon lists arrive with the weapon catalogue; until then nothing is for sale.
  return -1;
}

void BuyMenu::ResetSelectedWeapons() {
  selectedPrimary = 0;
  selectedSecondary = 0;
  selectedSpecial = 0;
}

void BuyMenu::ApplySelectedWeapons() {
  RoomController* rc = gameObject().GetComponent<RoomController>();
  if (rc != nullptr && rc->ourPlayer) rc->ourPlayer->SetPrimaryWeapon(selectedPrimary);
}
