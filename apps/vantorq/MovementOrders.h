// MovementOrders: moves the headless player's soldier along a scripted route, given
// on the command line as orders separated by spaces:
//   walk:X,Z          walk to the ground point (X, Z)
//   jump              jump once
//   climb-up:NAME     climb the map's ladder NAME from its foot onto what it leans on
//   climb-down:NAME   climb it down from the top
// Each soldier the player spawns runs the route once, through the same virtual input
// the touch controls write (FPSControllerDriver).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"

class FPSController;
class FPSControllerDriver;

struct MovementOrder {
  enum class Kind { Walk, Jump, ClimbUp, ClimbDown };
  Kind kind = Kind::Walk;
  engine::Vector3 point{0.0f};
  std::string ladder;
};

// The route, or none with the reason in error.
std::optional<std::vector<MovementOrder>> ParseMovementOrders(const std::string& text, std::string& error);

class MovementOrders : public engine::Component {
 public:
  std::vector<MovementOrder> route;

  void Update() override;

 private:
  FPSController* LocalSoldier() const;
  void GiveRoute(FPSController& soldier);

  engine::Handle<FPSController> soldier_;
  engine::Handle<FPSControllerDriver> driver_;
  bool reported_ = false;
  float nextProgressAt_ = 0.0f;
};
