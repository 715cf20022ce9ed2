// One weapon as the buy menu lists it: the soldier template's record of the
// weapon (its row of the weapon table, which every soldier template carries) and
// the price the menu keeps masked for it.
#pragma once

#include <cstdint>

#include "rules/WeaponEntry.h"

struct BuyMenuWeapon {
  WeaponEntry record;
  int32_t obfuscatedPrice = 0;  // GameSettings::cnst minus the price
};
