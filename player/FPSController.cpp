// FPSController: the input step, the three cases (ladder, ground, air), the dead
// body, the ground probe of the physics step, landing damage and crouching.
#include "player/FPSController.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "player/FPSMouseLook.h"
#include "player/PlayerNetwork.h"
#include "rules/GameSettings.h"

using engine::Vector3;
namespace math = engine::math;

namespace {

constexpr float kInputSmoothing = 19.0f;     // per second, joystick to smoothed input
constexpr float kRecoverySmoothing = 5.0f;   // per second, slow-down and view roll back to rest
constexpr float kSlideDecay = 1.5f;          // per second, the left-over slide after a slope
constexpr float kDeadBodyDamping = 1.5f;     // per second, a dead body coming to rest
constexpr float kCrouchCameraSpeed = 11.0f;  // per second, the rig moving to its crouch height
constexpr float kMovingSpeed = 0.15f;        // units per second
constexpr float kDiagonalFactor = 0.75f;
constexpr float kLadderSideFactor = 1.75f;  // strafe and lean into the ladder are slower than the climb
constexpr float kLadderJumpBack = 3.5f;     // units per second off the ladder's face
constexpr float kCrouchFactor = 1.5f;
constexpr float kStandUpClearance = 2.3f;  // units above the feet needed to stand up
constexpr float kHardLandingSlowDown = 0.35f;
constexpr float kHardLandingRoll = 7.0f;  // degrees
constexpr float kDefaultLayerCullDistance = 110.0f;
constexpr int kFallDamageBodyPart = -35;  // what the damage call takes for a fall: no body part
constexpr int kFallDamageDirection = -1;

std::string FormatDistance(float distance) {
  std::ostringstream text;
  text << distance;
  return text.str();
}

}  // namespace

void FPSController::Start() {
  if (!pn) pn = gameObject().GetComponent<PlayerNetwork>();
  // A copy of another member's soldier is moved and turned by its owner's stream.
  if (PlayerNetwork* soldier = pn.Get(); soldier != nullptr && !soldier->isMine()) {
    for (FPSMouseLook* look : gameObject().GetComponents<FPSMouseLook>()) {
      if (look->axes == FPSMouseLook::RotationAxes::MouseX) look->SetEnabled(false);
    }
    SetEnabled(false);
    return;
  }
  controller_ = gameObject().GetComponent<engine::CharacterController>();
  speed = walkSpeed;
  if (controller_ != nullptr) {
    rayDistance = controller_->height() * 0.5f + controller_->radius();
    slideLimit = controller_->slopeLimit - 0.1f;
    defaultControllerHeight = controller_->height();
  } else {
    engine::Log::Error("FPSController on '" + gameObject().name + "' has no CharacterController: it cannot move");
  }
  if (firstPersonView != nullptr) defaultCamPos = firstPersonView->localPosition();
  camHeight = defaultCamPos.y;
  isMoving = false;
  firstPersonViewRotation = Vector3(0.0f);
  // Default-layer objects beyond 110 units are not drawn; other layers use the far plane.
  if (auto* camera = playerCamera != nullptr ? playerCamera->gameObject().GetComponent<engine::Camera>() : nullptr) {
    camera->layerCullDistances.fill(0.0f);
    camera->layerCullDistances[engine::LayerMask::kDefaultLayer] = kDefaultLayerCullDistance;
    camerCul = camera->layerCullDistances;
  }
}

void FPSController::Update() {
  if (controller_ == nullptr || !controller_->isInWorld()) return;
  const float dt = time().deltaTime();
  if (Killed()) {
    RestDeadBody(dt);
  } else {
    ReadInput(dt);
    if (currentLadder) {
      ClimbLadder(dt);
    } else if (isGrounded) {
      MoveOnGround(dt);
    } else {
      MoveInAir(dt);
    }
  }
  MoveCapsule(dt);
}

void FPSController::ReadInput(float dt) {
  if (GameSettings::menuOpened) {
    inputXSet = inputYSet = 0.0f;
  } else {
    inputXSet = GameSettings::moveDirection.x;
    inputYSet = GameSettings::moveDirection.y;
    isSprintingSlowly = std::fabs(inputXSet) < 0.5f && std::fabs(inputYSet) < 0.5f && runSpeed < walkSpeed;
    movementState = isCrouching ? 2 : (isSprintingSlowly ? 1 : 0);
    speed = walkSpeed;
  }
  const float a = math::Clamp01(kInputSmoothing * dt);
  inputY += (inputYSet - inputY) * a;
  inputX += (inputXSet - inputX) * a;
  const float target = inputXSet != 0.0f && inputYSet != 0.0f && limitDiagonalSpeed ? kDiagonalFactor : 1.0f;
  inputModifyFactor += (target - inputModifyFactor) * a;
  fallSlowDown += (1.0f - fallSlowDown) * math::Clamp01(kRecoverySmoothing * dt);
  inputModifyFactor *= fallSlowDown;
  firstPersonViewRotation += (Vector3(0.0f) - firstPersonViewRotation) * math::Clamp01(kRecoverySmoothing * dt);
  if (firstPersonView != nullptr) firstPersonView->SetLocalEulerAngles(firstPersonViewRotation);
}

void FPSController::ClimbLadder(float /*dt*/) {
  // A climb never counts as a fall: the fall starts where the soldier lets go.
  falling = true;
  fallStartLevel = transform().position().y;
  movementState = 4;
  if (GameSettings::menuOpened) return;  // keeps the last climbing velocity
  engine::Transform& ladder = currentLadder->transform();
  const Vector3 look = playerCamera != nullptr ? playerCamera->forward() : transform().forward();
  const float upwards = ClimbsUpwards(look.y) ? 1.0f : -1.0f;
  const Vector3 climb(inputModifyFactor * inputX * ladderSpeed / kLadderSideFactor,
                      upwards * inputModifyFactor * inputY * ladderSpeed * climbingDirection.y,
                      inputModifyFactor * ladderSpeed * inputY / kLadderSideFactor);
  moveDirection = ladder.TransformDirection(climb);

  // Facing away from the ladder lets go of it.
  const Vector3 fromLadder = transform().position() - ladder.position();
  const Vector3 facing = transform().forward();
  const bool degenerate = math::Magnitude(fromLadder) * math::Magnitude(facing) < 1e-15f;
  ladderAngle = degenerate ? 0.0f : math::Angle(fromLadder, facing);
  if (degenerate || ladderAngle < 90.0f) {
    RemoveLadder(ladder);
    return;
  }
  if (engine::Input::Of(engine()).GetKeyDown(engine::KeyCode::Space)) {
    moveDirection = ladder.TransformDirection(Vector3(climb.x, jumpSpeed, -kLadderJumpBack));
    RemoveLadder(ladder);
  }
}

void FPSController::MoveOnGround(float dt) {
  const float height = transform().position().y;
  if (falling) {
    falling = false;
    if (height < fallStartLevel - fallingDamageThreshold) FallingDamageAlert(fallStartLevel - height);
  }
  if (sliding && slideWhenOverSlopeLimit) {
    Vector3 normal = groundNormal_;
    slidingDirection = Vector3(normal.x, -normal.y, normal.z);
    Vector3 downhill = slidingDirection;
    math::OrthoNormalize(normal, downhill);
    slidingSpeedTmp += (slideSpeed - slidingSpeedTmp) * math::Clamp01(dt * slopeAngle * 0.015f);
    moveDirection = downhill * slidingSpeedTmp;
  } else {
    const Vector3 local(inputX * inputModifyFactor, -antiBumpFactor, inputModifyFactor * inputY);
    moveDirection = transform().TransformDirection(local) * speed + slidingDirection * slidingSpeedTmp;
    const float decay = math::Clamp01(kSlideDecay * dt);
    slidingDirection += (Vector3(0.0f) - slidingDirection) * decay;
    slidingSpeedTmp += (0.0f - slidingSpeedTmp) * decay;
  }
  if (GameSettings::mobileJumping && !GameSettings::menuOpened) {
    if (!isCrouching) {
      movementState = 5;
      moveDirection.y = jumpSpeed;
    } else if (CanGetUp()) {
      SetCrouching(false);
    }
  }
  GameSettings::mobileJumping = false;
  moveDirection.y -= gravity * dt;
}

void FPSController::MoveInAir(float dt) {
  if (!falling) {
    falling = true;
    fallStartLevel = transform().position().y;
  }
  movementState = 3;
  moveDirection.y -= gravity * dt;
}

void FPSController::RestDeadBody(float dt) {
  if (isGrounded) {
    moveDirection += (Vector3(0.0f) - moveDirection) * math::Clamp01(kDeadBodyDamping * dt);
  } else {
    moveDirection.y -= gravity * dt;
  }
}

void FPSController::MoveCapsule(float dt) {
  const engine::CollisionFlags flags = controller_->Move(moveDirection * dt);
  isGrounded = engine::HasFlag(flags, engine::CollisionFlags::Below);
  isMoving = math::Magnitude(controller_->velocity()) > kMovingSpeed;
}

void FPSController::FixedUpdate() {
  if (!isGrounded || controller_ == nullptr) return;  // in the air the last ground is kept
  const auto hit = engine::PhysicsWorld::Of(engine()).Raycast(transform().position(), math::kDown, rayDistance,
                                                              engine::LayerMask::kDefaultRaycastLayers,
                                                              engine::QueryTriggers::Ignore);
  if (!hit) {
    sliding = false;
    return;
  }
  groundNormal_ = hit->normal;
  slopeAngle = math::Angle(hit->normal, math::kUp);
  sliding = slopeAngle > slideLimit;
}

bool FPSController::Killed() const {
  if (isKilled) return isKilled();
  return false;
}

bool FPSController::ClimbsUpwards(float cameraForwardY) { return cameraForwardY > kClimbDownThreshold; }

void FPSController::AssignLadder(engine::Transform& ladder) {
  currentLadder = &ladder.gameObject();
  climbingDirection = ladder.up();
}

void FPSController::RemoveLadder(engine::Transform& ladder) {
  if (currentLadder.Get() == &ladder.gameObject()) currentLadder.Reset();
}

void FPSController::FallingDamageAlert(float fallDistance) {
  engine::Log::Info("Ouch! Fell " + FormatDistance(fallDistance) + " units!");
  fallSlowDown = kHardLandingSlowDown;
  firstPersonViewRotation.z = kHardLandingRoll;
  // The whole fall height is the damage, not only the part above the threshold.
  if (applyDamage) applyDamage({-static_cast<int>(fallDistance), kFallDamageBodyPart, kFallDamageDirection});
}

bool FPSController::CanGetUp() {
  if (controller_ == nullptr) return true;
  const Vector3 from = transform().position();
  // The root stands at the feet, so the sweep reaches at least as far as the clearance.
  // Triggers (the soldier's own hit zones among them) never keep him down.
  const auto hit = engine::PhysicsWorld::Of(engine()).SphereCast(from, controller_->radius() + 0.05f, transform().up(),
                                                                 std::max(rayDistance, kStandUpClearance), layerMask,
                                                                 engine::QueryTriggers::Ignore);
  if (!hit) return true;
  return math::Distance(hit->point, from) >= kStandUpClearance;
}

void FPSController::SetCrouching(bool crouching) {
  isCrouching = crouching;
  StartRoutine("MoveCameraCrouch", MoveCameraCrouch());
}

engine::Routine FPSController::MoveCameraCrouch() {
  if (controller_ != nullptr) {
    const float height = isCrouching ? defaultControllerHeight / kCrouchFactor : defaultControllerHeight;
    controller_->SetHeight(height);
    controller_->SetCenter(Vector3(0.0f, height * 0.5f, 0.0f));
  }
  camHeight = isCrouching ? defaultCamPos.y / kCrouchFactor : defaultCamPos.y;
  if (firstPersonView == nullptr) co_return;
  while (std::fabs(camHeight - firstPersonView->localPosition().y) > 0.01f) {
    const Vector3 goal(defaultCamPos.x, camHeight, defaultCamPos.z);
    firstPersonView->SetLocalPosition(
        math::Lerp(firstPersonView->localPosition(), goal, math::Clamp01(kCrouchCameraSpeed * time().deltaTime())));
    co_await engine::NextFrame();
  }
}
