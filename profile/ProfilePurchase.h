// ProfilePurchase: one purchase in the leader shop, kept as a change to apply
// (points spent, what it unlocks) so that it can be applied again on top of a
// profile reloaded from the cloud before the purchase was saved.
#pragma once

struct ProfilePurchase {
  int cost = 0;                   // leader points spent
  int title = -1;                 // title index it grants, -1 none
  bool unlocksCharacter = false;  // the extra politician
  bool unlocksWeapon = false;     // the extra weapon
};
