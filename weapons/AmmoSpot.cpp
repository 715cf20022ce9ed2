// AmmoSpot: the reach check of every physics step and the refill attempt.
#include "weapons/AmmoSpot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "match/RoomController.h"
#include "player/PlayerNetwork.h"
#include "rules/GameSettings.h"
#include "rules/MatchCash.h"
#include "weapons/FPSWeapon.h"
#include "weapons/PlayerWeapons.h"

void AmmoSpot::FixedUpdate() {
  RoomController* controller = rc.Get();
  if (controller == nullptr) return;
  PlayerNetwork* soldier = controller->ourPlayer.Get();
  const engine::Transform& spot = thisT != nullptr ? *thisT : transform();
  distance = soldier != nullptr ? engine::math::Distance(spot.position(), soldier->transform().position()) : -1.0f;
  if (distance > 0.0f && distance < distanceToBuyLimit) {
    if (!isInside) {
      isInside = true;
      controller->eneteredBuySpot = true;
    }
    if (controller->eneteredBuySpot && GameSettings::refillingAmmo && !refillingAmmo) {
      StartRoutine("RefillAttempt", RefillAttempt());
    }
    return;
  }
  // Every spot shares the flag: leaving any one's reach clears it.
  if (isInside) {
    isInside = false;
    controller->eneteredBuySpot = false;
  }
}

engine::Routine AmmoSpot::RefillAttempt() {
  RoomController* controller = rc.Get();
  PlayerNetwork* soldier = controller != nullptr ? controller->ourPlayer.Get() : nullptr;
  PlayerWeapons* weapons = soldier != nullptr ? soldier->playerWeapons.Get() : nullptr;
  FPSWeapon* weapon = weapons != nullptr ? weapons->currentSelectedWeapon.Get() : nullptr;
  // The refill is charged only when the weapon really took the rounds.
  if (weapon != nullptr && MatchCash::CanRefill(controller->GetCash()) && weapon->RefillAmmo()) {
    refillingAmmo = true;
    controller->SubstractCash(-1);
  }
  co_await engine::Seconds(kPauseSeconds);
  refillingAmmo = false;
}
