// FPSControllerDriver: moves a soldier by orders (walk to a point, jump, climb a
// ladder up or down) through the same virtual input the touch controls write:
// GameSettings::moveDirection, lookDirection and mobileJumping. It watches the
// soldier (position, facing, whether it is on a ladder) the way a player watches
// the screen, and never moves it directly.
//
// One driver writes the process-wide input, so one soldier per process is driven.
// It writes while it has orders, in its Update: where touch controls also run, put
// it on an object created after theirs and before the soldier, so that it writes
// after them and before the movement reads.
// Orders run one after another; an order that takes longer than its time limit is
// given up with a warning line. Frame thread only; units are world units, degrees.
#pragma once

#include <deque>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

class FPSController;

class FPSControllerDriver : public engine::Component {
 public:
  engine::Handle<FPSController> soldier;
  float arriveDistance = 0.4f;     // a walk ends this close to its point (ground distance)
  float orderTimeSeconds = 30.0f;  // an order not done by then is given up

  void WalkTo(const engine::Vector3& point);
  void Jump();
  // Climbs the ladder from its foot onto what it leans on, or from the top down to its foot.
  void ClimbLadder(engine::Transform& ladder, bool up);

  void ClearOrders();
  bool idle() const { return orders_.empty(); }
  int ordersGivenUp() const { return ordersGivenUp_; }

  void Update() override;
  void OnDisable() override;

 private:
  enum class Kind { Walk, Jump, Face, ClimbUp, MountFromTop, ClimbDown };
  struct Order {
    explicit Order(Kind what, const engine::Vector3& where = engine::Vector3(0.0f), engine::GameObject* onto = nullptr)
        : kind(what), point(where), ladder(onto) {}
    Kind kind = Kind::Walk;
    engine::Vector3 point{0.0f};  // walk goal, or the direction to face
    engine::Handle<engine::GameObject> ladder;
    float startedAt = -1.0f;
    bool mounted = false;  // the soldier was on the ladder during this order
    int phase = 0;         // step of a climb down
    float mountHeight = 0.0f;
  };

  // Each returns true when its order is done.
  bool Walk(Order& order);
  bool Face(const engine::Vector3& direction);
  bool ClimbUp(Order& order);
  bool MountFromTop(Order& order);
  bool ClimbDown(Order& order);
  // Turns the body towards a ground direction; returns the remaining yaw in degrees.
  float TurnTowards(const engine::Vector3& direction);
  void PitchTowards(float degrees, float maxStep = 15.0f);
  void Release();

  std::deque<Order> orders_;
  int ordersGivenUp_ = 0;
};
