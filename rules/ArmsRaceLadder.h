// The arms-race ladder: seven primary weapons two kills each (positions 1 to 7),
// the pistol (position 8, two kills) and the melee weapon (position 9), whose
// first kill wins. A plain value; the match controller keeps its fields.
#pragma once

#include <string>

struct ArmsRaceLadder {
  // The weapon a ladder step switches to.
  enum class Weapon {
    None,       // no step: the kill was the first of a pair
    Primary,    // the primary weapon at selectedPrimary
    Secondary,  // the pistol at selectedSecondary
    Special,    // the melee weapon
  };

  int killNr = 0;           // kills since the last step
  int selectedPrimary = 0;  // index of the current primary weapon
  int selectedSecondary = 0;
  int currentWeapon = 1;  // ladder position 1..9
  int stepArms = 0;       // stage 0 primaries, 1 pistol, 2 melee, 3 done

  // A kill credited to the player: every second kill steps the ladder.
  Weapon AfterKill();
  // "3/9": the position as the HUD shows it.
  std::string PositionText() const;
};
