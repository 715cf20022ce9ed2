// Buy menu prices.
#include "ui/BuyMenu.h"

int BuyMenu::SelectedPrice(int /*type*/) const {
  // The weapon lists arrive with the weapon catalogue; until then nothing is for sale.
  return -1;
}
