// SoldierAnimation: the third-person body of a soldier as the other players see it.
// It sets the parameters of the body's animator: the weapon pose, walking and
// strafing from the replicated movement, the jump and crouch poses, the fire and
// reload moves; it bends the two spine bones so the upper body aims where the
// soldier's camera looks, flinches on a hit and plays the death before hiding the
// body. The animator's states come with the soldier template.
//
// Sits on the body object (the one with the Animator), below the soldier root.
// Remote soldiers run Setup at creation (the body's start does it on a copy of
// another member's soldier); the owner's own body only ever plays the death. Frame thread only; angles in degrees,
// times in seconds.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace engine {
class Animator;
}
class PlayerNetwork;

class SoldierAnimation : public engine::Component {
 public:
  // Animator parameters of one weapon pose; 0 names no parameter.
  struct WeaponAnimationHashes {
    int idle = 0;             // bool
    int shoot = 0;            // trigger
    int reload = 0;           // trigger
    float reloadTime = 0.0f;  // seconds the reload animation lasts at normal speed
  };
  // Animator parameters of the walk of one movement state; 0 names no parameter.
  struct WalkAnimationHashes {
    int forward = 0;
    int left = 0;
    int right = 0;
  };
  // What the soldier holds: any stable identity of the equipped weapon (none when
  // nothing is equipped) and its pose, 0 rifle, 1 pistol, 2 knife.
  struct HeldWeapon {
    const void* weapon = nullptr;
    int weaponState = 0;
  };

  engine::Transform* spine1 = nullptr;  // lower spine bone
  engine::Transform* spine2 = nullptr;  // upper spine bone
  const void* previousSelectedWeapon = nullptr;
  float forwardSpeed = 0.0f;
  float strafeSpeed = 0.0f;
  engine::Vector3 velocity{0.0f};
  float speed = 0.0f;
  engine::Vector3 lastPosition{0.0f};
  engine::Handle<PlayerNetwork> playerNetwork;  // the soldier; without one, the body's root
  // What the soldier holds (the inventory's weapon and its pose) and where it looks
  // (the inventory's camera); the networked soldier sets both at its start.
  std::function<HeldWeapon()> heldWeapon;
  engine::Transform* playerCamera = nullptr;
  int movementState = 0;  // written by the state stream; 1 after setup
  int weaponState = 0;    // 0 rifle, 1 pistol, 2 knife
  std::vector<WeaponAnimationHashes> weaponsHashes;
  std::vector<WalkAnimationHashes> walkHashes;
  bool isMoving = false;  // set by the position playback
  bool isKilled = false;
  engine::Vector2 hitPosition{0.0f};         // flinch target, degrees
  engine::Vector2 currentHitPosition{0.0f};  // current flinch, degrees
  engine::Quaternion referenceRotation{1.0f, 0.0f, 0.0f, 0.0f};
  engine::Quaternion startParentRotationQ{1.0f, 0.0f, 0.0f, 0.0f};
  engine::Quaternion startChildRotationQ{1.0f, 0.0f, 0.0f, 0.0f};
  engine::Quaternion startParentRotationQ2{1.0f, 0.0f, 0.0f, 0.0f};
  engine::Quaternion startChildRotationQ2{1.0f, 0.0f, 0.0f, 0.0f};
  bool doneSetup = false;
  bool isFiring = false;
  engine::Animator* mainAnimator = nullptr;
  int reloadTimeHash = 0;
  int speedHash = 0;
  int crouchIdleHash = 0;
  int deadHash = 0;
  int jumpHash = 0;

  static constexpr float kSampleSeconds = 0.15f;
  static constexpr float kHideAfterDeathSeconds = 1.267f;

  void Setup();
  void CalculatePlayerSpeed();
  void RecalculateBoneRotations();
  void PlayFireAnimation();
  void PlayReloadAnimation(float duration);
  void DoHitMovement();
  void PlayKillAnimation();

  void Start() override;
  void LateUpdate() override;

 private:
  engine::Transform& Root() const;
  void UpdateWeaponPose();
  void UpdateMovement();
  void AimUpperBody();
  void SetBoolIfDifferent(int hash, bool value);
  engine::Routine HitMovement();
};
