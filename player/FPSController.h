// FPSController: moves the local soldier through its capsule character controller:
// smoothed walking with a diagonal limit, sliding down slopes that are too steep,
// jumps, ladders, falls with landing damage, the crouch routine and the dead body
// coming to rest. Input is the process-wide virtual input of GameSettings.
//
// Enabled only on the owner's client; the networked soldier switches it off on
// every other copy. Units are world units and seconds; angles are degrees. Frame
// thread only.
#pragma once

#include <array>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/physics/LayerMask.h"

namespace engine {
class CharacterController;
}
class PlayerNetwork;

class FPSController : public engine::Component {
 public:
  engine::Transform* firstPersonView = nullptr;  // camera rig: its local position and roll move here
  engine::Transform* playerCamera = nullptr;     // forward for climbing, per-layer culling distances
  float walkSpeed = 9.0f;
  float runSpeed = 11.0f;    // only for the slow-walk test and its footstep interval
  float crouchSpeed = 5.0f;  // only for the crouch footstep interval
  float jumpSpeed = 8.0f;
  float ladderSpeed = 6.5f;
  float gravity = 20.0f;
  float fallingDamageThreshold = 10.0f;  // fall height above which a landing hurts
  bool slideWhenOverSlopeLimit = true;
  float slideSpeed = 12.0f;

  // Movement state code streamed to the other clients: 0 ground, 1 slow walk,
  // 2 crouch, 3 air, 4 ladder, 5 jump started this frame.
  int movementState = 0;
  bool isMoving = false;    // the capsule moved faster than 0.15 units per second
  bool isGrounded = false;  // the last move touched ground below
  bool isCrouching = false;
  bool isSprintingSlowly = false;
  float speed = 9.0f;
  engine::Handle<PlayerNetwork> pn;               // the soldier, set by the networked soldier
  float fallSlowDown = 1.0f;                      // recovers towards 1; hits and hard landings lower it
  engine::Vector3 firstPersonViewRotation{0.0f};  // extra roll of the rig, decays to zero
  const float antiBumpFactor = 0.75f;
  engine::Vector3 moveDirection{0.0f};                            // velocity of the capsule, units per second
  uint32_t layerMask = engine::LayerMask::kDefaultRaycastLayers;  // for the stand-up test
  float fallStartLevel = 0.0f;
  bool falling = false;
  float slideLimit = 0.0f;
  float rayDistance = 0.0f;
  bool sliding = false;
  const bool limitDiagonalSpeed = true;
  float inputX = 0.0f;  // smoothed strafe
  float inputY = 0.0f;  // smoothed forward
  float inputXSet = 0.0f;
  float inputYSet = 0.0f;
  float inputModifyFactor = 0.0f;
  engine::Vector3 defaultCamPos{0.0f};
  float defaultControllerHeight = 2.0f;
  float camHeight = 0.0f;
  engine::Handle<engine::GameObject> currentLadder;  // the ladder being climbed
  engine::Vector3 climbingDirection{0.0f, 1.0f, 0.0f};
  static constexpr float kClimbDownThreshold = -0.4f;
  const float climbDownThreshold = kClimbDownThreshold;  // camera forward y at or below which forward climbs down
  float ladderAngle = 0.0f;
  engine::Vector3 slidingDirection{0.0f};
  float slidingSpeedTmp = 0.0f;
  float slopeAngle = 0.0f;
  std::array<float, 32> camerCul{};

  // The soldier's damage call and death flag (ApplyDamage, playerKilled), wired by
  // the networked soldier at its start; without them a fall only logs and slows.
  std::function<void(const std::array<int, 3>&)> applyDamage;
  std::function<bool()> isKilled;

  // Whether forward input climbs up for a camera whose forward vector has this y:
  // looking level or up it does; looking down (at or below climbDownThreshold) it climbs down.
  static bool ClimbsUpwards(float cameraForwardY);

  void AssignLadder(engine::Transform& ladder);
  void RemoveLadder(engine::Transform& ladder);
  // Landing damage: the whole fall height, a slow-down and a roll of the view.
  void FallingDamageAlert(float fallDistance);
  // Whether there is room above the soldier to stand up.
  bool CanGetUp();
  // Crouches or stands up: the capsule and the camera move by the crouch routine.
  void SetCrouching(bool crouching);

  void Start() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  void ReadInput(float dt);
  void ClimbLadder(float dt);
  void MoveOnGround(float dt);
  void MoveInAir(float dt);
  void RestDeadBody(float dt);
  void MoveCapsule(float dt);
  bool Killed() const;
  engine::Routine MoveCameraCrouch();

  engine::CharacterController* controller_ = nullptr;
  engine::Vector3 groundNormal_{0.0f, 1.0f, 0.0f};
};
