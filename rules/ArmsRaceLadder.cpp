// The arms-race ladder's steps.
#include "rules/ArmsRaceLadder.h"

namespace {
constexpr int kLastPrimary = 6;
}

ArmsRaceLadder::Weapon ArmsRaceLadder::AfterKill() {
  const bool secondOfPair = killNr == 1;
  ++killNr;
  if (!secondOfPair) return Weapon::None;
  killNr = 0;
  switch (stepArms) {
    case 0:
      ++selectedPrimary;
      currentWeapon = selectedPrimary + 1;
      if (selectedPrimary > kLastPrimary) {
        selectedPrimary = kLastPrimary;
        currentWeapon = 8;
        stepArms = 1;
        return Weapon::Secondary;
      }
      return Weapon::Primary;
    case 1:
      currentWeapon = 9;
      stepArms = 2;
      return Weapon::Special;
    case 2: stepArms = 3; return Weapon::Special;
    default: return Weapon::Special;
  }
}

std::string ArmsRaceLadder::PositionText() const { return std::to_string(currentWeapon) + "/9"; }
