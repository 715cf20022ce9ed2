// FPSControllerDriver: the orders as virtual stick, look and jump input.
#include "player/FPSControllerDriver.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "player/FPSController.h"
#include "rules/GameSettings.h"

using engine::Vector3;
namespace math = engine::math;

namespace {

constexpr float kMaxTurnPerFrame = 15.0f;  // degrees
constexpr float kWalkFacingLimit = 40.0f;  // degrees off the goal beyond which the soldier turns on the spot
constexpr float kFacedDegrees = 2.0f;
constexpr float kLadderFootDistance = 1.0f;  // units in front of a ladder where a climb up starts
constexpr float kLadderTopDistance = 0.4f;   // units behind a ladder, on top, where a climb down starts
constexpr float kBesideLadder = 1.8f;        // units to the left of it, facing along the edge
constexpr float kMiddleOfLadder = 0.3f;      // units left of its middle where the climb down begins
constexpr float kWellBelowTop = 1.0f;        // units below the top that count as down
constexpr float kClearOfTop = 0.15f;         // units out from its origin where the soldier is off the top
constexpr float kOntoTopDistance = 2.0f;     // units walked onto the top after a climb up
constexpr float kDownPitch = -50.0f;         // looking down climbs down
constexpr float kEdgeApproach = 0.3f;        // stick push towards the edge over a ladder

Vector3 Flat(const Vector3& v) { return {v.x, 0.0f, v.z}; }

float YawOf(const Vector3& direction) { return std::atan2(direction.x, direction.z) * math::kRad2Deg; }

float LookSensitivity() { return GameSettings::mouseSensitivity * GameSettings::currentFOV / GameSettings::defaultFOV; }

}  // namespace

void FPSControllerDriver::WalkTo(const Vector3& point) { orders_.emplace_back(Kind::Walk, point); }

void FPSControllerDriver::Jump() { orders_.emplace_back(Kind::Jump); }

void FPSControllerDriver::ClimbLadder(engine::Transform& ladder, bool up) {
  const Vector3 into = math::Normalized(Flat(ladder.forward()));
  if (up) {
    orders_.emplace_back(Kind::Walk, ladder.position() - into * kLadderFootDistance);
    orders_.emplace_back(Kind::Face, into);
    orders_.emplace_back(Kind::ClimbUp, Vector3(0.0f), &ladder.gameObject());
    orders_.emplace_back(Kind::Walk, ladder.position() + into * kOntoTopDistance);
  } else {
    const Vector3 along = math::Normalized(Flat(ladder.right()));
    orders_.emplace_back(Kind::Walk, ladder.position() + into * kLadderTopDistance - along * kBesideLadder);
    orders_.emplace_back(Kind::Face, along);
    orders_.emplace_back(Kind::MountFromTop, Vector3(0.0f), &ladder.gameObject());
    orders_.emplace_back(Kind::ClimbDown, Vector3(0.0f), &ladder.gameObject());
    orders_.emplace_back(Kind::Walk, ladder.position() - into * (kLadderFootDistance + 1.0f));
  }
}

void FPSControllerDriver::Update() {
  if (orders_.empty() || !soldier) return;
  Release();
  Order& order = orders_.front();
  if (order.startedAt < 0.0f) order.startedAt = time().time();
  bool done = false;
  switch (order.kind) {
    case Kind::Walk: done = Walk(order); break;
    case Kind::Jump: GameSettings::mobileJumping = done = true; break;
    case Kind::Face: done = Face(order.point); break;
    case Kind::ClimbUp: done = ClimbUp(order); break;
    case Kind::MountFromTop: done = MountFromTop(order); break;
    case Kind::ClimbDown: done = ClimbDown(order); break;
  }
  if (!done && time().time() - order.startedAt > orderTimeSeconds) {
    engine::Log::Warning("FPSControllerDriver: an order was given up after " + std::to_string(orderTimeSeconds) +
                         " s at " + std::to_string(soldier->transform().position().x) + ", " +
                         std::to_string(soldier->transform().position().y) + ", " +
                         std::to_string(soldier->transform().position().z));
    ++ordersGivenUp_;
    done = true;
  }
  if (done) orders_.pop_front();
  if (orders_.empty()) Release();
}

void FPSControllerDriver::ClearOrders() {
  orders_.clear();
  Release();
}

void FPSControllerDriver::OnDisable() { Release(); }

void FPSControllerDriver::Release() {
  GameSettings::moveDirection = {0.0f, 0.0f};
  GameSettings::lookDirection = {0.0f, 0.0f};
}

float FPSControllerDriver::TurnTowards(const Vector3& direction) {
  const float error = math::DeltaAngle(YawOf(soldier->transform().forward()), YawOf(direction));
  const float turn = math::Clamp(error, -kMaxTurnPerFrame, kMaxTurnPerFrame);
  GameSettings::lookDirection.x = turn / LookSensitivity();
  return error;
}

void FPSControllerDriver::PitchTowards(float degrees, float maxStep) {
  const engine::Transform* camera = soldier->playerCamera;
  if (camera == nullptr) return;
  const float pitch = std::asin(math::Clamp(camera->forward().y, -1.0f, 1.0f)) * math::kRad2Deg;
  GameSettings::lookDirection.y = math::Clamp(degrees - pitch, -maxStep, maxStep) / LookSensitivity();
}

bool FPSControllerDriver::Walk(Order& order) {
  const Vector3 toGoal = Flat(order.point - soldier->transform().position());
  if (math::Magnitude(toGoal) < arriveDistance) return true;
  PitchTowards(0.0f);
  const float error = TurnTowards(toGoal);
  if (std::fabs(error) < kWalkFacingLimit) GameSettings::moveDirection.y = 1.0f;
  return false;
}

bool FPSControllerDriver::Face(const Vector3& direction) {
  PitchTowards(0.0f);
  return std::fabs(TurnTowards(direction)) < kFacedDegrees;
}

// Forward with the camera level climbs; at the top the soldier steps off onto the roof.
bool FPSControllerDriver::ClimbUp(Order& order) {
  PitchTowards(0.0f);
  GameSettings::moveDirection.y = 1.0f;
  const bool onLadder = soldier->currentLadder.Get() == order.ladder.Get();
  if (onLadder && !order.mounted) {
    order.mounted = true;
    order.mountHeight = soldier->transform().position().y;
  }
  return order.mounted && !onLadder && soldier->isGrounded &&
         soldier->transform().position().y > order.mountHeight + 1.0f;
}

// Walks to the edge, facing out over the ladder, until the soldier is on it.
bool FPSControllerDriver::MountFromTop(Order& order) {
  PitchTowards(0.0f);
  // Slowly, so that the push over the edge does not carry the soldier up off the ladder.
  GameSettings::moveDirection.y = kEdgeApproach;
  return soldier->currentLadder.Get() == order.ladder.Get();
}

// Facing along the edge keeps the soldier on the ladder whichever side of it he is
// on: first to the middle of the ladder, then back off the edge with the camera
// level (which climbs down and away), then, clear of the top, looking down with
// forward input, which climbs down pressed to the ladder, until standing at its foot.
bool FPSControllerDriver::ClimbDown(Order& order) {
  engine::GameObject* ladder = order.ladder.Get();
  if (ladder == nullptr) return true;
  const engine::Transform& frame = ladder->transform();
  const Vector3 offset = soldier->transform().position() - frame.position();
  const float across = math::Dot(offset, math::Normalized(Flat(frame.right())));
  const float out = math::Dot(offset, math::Normalized(Flat(frame.forward())));
  if (!order.mounted) {
    order.mounted = true;
    order.mountHeight = soldier->transform().position().y;
  }
  switch (order.phase) {
    case 0:  // to the middle of the ladder
      PitchTowards(0.0f);
      GameSettings::moveDirection.x = 1.0f;
      if (across > -kMiddleOfLadder) order.phase = 1;
      return false;
    case 1:  // back off the edge
      PitchTowards(0.0f);
      GameSettings::moveDirection.y = -1.0f;
      if (out < -kClearOfTop) order.phase = 2;
      return false;
    default:
      PitchTowards(kDownPitch, 90.0f);
      if (soldier->playerCamera != nullptr && FPSController::ClimbsUpwards(soldier->playerCamera->forward().y)) {
        return false;  // not yet looking down: forward would climb up
      }
      GameSettings::moveDirection.y = 1.0f;
      // Touching the edge of the top on the way down is not the ground at the foot.
      return soldier->isGrounded && soldier->transform().position().y < order.mountHeight - kWellBelowTop;
  }
}
