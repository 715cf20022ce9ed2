// AmmoSpot: an ammunition spot at one of the map's buy spots, for the local player
// only. While the local soldier stands within reach it tells the match, which
// keeps one shared buy-spot flag (the HUD shows the refill hint from it); while the refill area
// is held there it buys one clip's worth of reserve for 100 cash, then pauses 1 s.
// Nothing is charged with no weapon, under 100 cash or with a full reserve.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "rules/MatchView.h"

namespace engine {
class Transform;
}

class AmmoSpot : public engine::Component {
 public:
  static constexpr float distanceToBuyLimit = 1.8f;  // reach, world units
  static constexpr float kPauseSeconds = 1.0f;

  MatchViewHandle rc;                  // the match, set by the map's wiring
  engine::Transform* thisT = nullptr;  // the spot's own transform
  float distance = -1.0f;              // to the local soldier; -1 with none
  bool isInside = false;               // the local soldier is within reach
  bool refillingAmmo = false;          // a refill was just made: pausing

  void FixedUpdate() override;

 private:
  engine::Routine RefillAttempt();
};
