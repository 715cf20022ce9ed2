// The in-match buy menu. Only the price look-up the match cash needs exists so
// far; its sections, items and purchases join it with the weapons.
#pragma once

#include "engine/core/Component.h"

class BuyMenu : public engine::Component {
 public:
  enum class BuySection { Primary = 0, Secondary = 1, Special = 2 };

  int lastSelectedWeapon = 0;
  BuySection buySection = BuySection::Primary;
  int selectedPrimary = 0;
  int selectedSecondary = 0;
  int selectedSpecial = 0;

  // At each death the selections return to the first weapon of every slot.
  void ResetSelectedWeapons();
  // Gives the local soldier the selected weapons (its primary choice so far).
  void ApplySelectedWeapons();

  // Unmasked price of the selected weapon of a slot (1 primary, 2 secondary,
  // 3 special); -1 when the slot has nothing to sell.
  int SelectedPrice(int type) const;
};
