// AmmoSpot: the reach check of every physics step and the refill attempt.
#include "weapons/AmmoSpot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "rules/GameSettings.h"
#include "rules/MatchCash.h"
#include "weapons/FPSWeapon.h"
#include "weapons/PlayerWeapons.h"

namespace {
// The local soldier's inventory: it sits on the soldier's root.
PlayerWeapons* InventoryOf(engine::GameObject* soldier) {
  return soldier != nullptr ? soldier->GetComponent<PlayerWeapons>() : nullptr;
}
}  // namespace

void AmmoSpot::FixedUpdate() {
  MatchView* controller = rc.Get();
  if (controller == nullptr) return;
  engine::GameObject* soldier = controller->localSoldier();
  const engine::Transform& spot = thisT != nullptr ? *thisT : transform();
  distance = soldier != nullptr ? engine::math::Distance(spot.position(), soldier->transform().position()) : -1.0f;
  if (distance > 0.0f && distance < distanceToBuyLimit) {
    if (!isInside) {
      isInside = true;
      controller->SetAtBuySpot(true);
    }
    if (controller->atBuySpot() && GameSettings::refillingAmmo && !refillingAmmo) {
      StartRoutine("RefillAttempt", RefillAttempt());
    }
    return;
  }
  // Every spot shares the flag: leaving any one's reach clears it.
  if (isInside) {
    isInside = false;
    controller->SetAtBuySpot(false);
  }
}

engine::Routine AmmoSpot::RefillAttempt() {
  MatchView* controller = rc.Get();
  PlayerWeapons* weapons = controller != nullptr ? InventoryOf(controller->localSoldier()) : nullptr;
  FPSWeapon* weapon = weapons != nullptr ? weapons->currentSelectedWeapon.Get() : nullptr;
  // The refill is charged only when the weapon really took the rounds.
  if (weapon != nullptr && MatchCash::CanRefill(controller->cash()) && weapon->RefillAmmo()) {
    refillingAmmo = true;
    controller->PayForRefill();
  }
  co_await engine::Seconds(kPauseSeconds);
  refillingAmmo = false;
}
