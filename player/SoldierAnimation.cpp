// SoldierAnimation: setup, the speed sample, the pose and aim step, fire, reload,
// the hit flinch and the death.
#include "player/SoldierAnimation.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/Rotation.h"
#include "player/PlayerNetwork.h"

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
namespace math = engine::math;

namespace {

// Drives the body's animator from movement, weapon and combat events, and bends the spine towards
// the aim. Setup must run first: it fills the hashes, finds the animator, and schedules one spine
// calibration and a repeating speed sample. After that LateUpdate picks the weapon pose, sets the
// walk parameters from the sampled speeds and rotates the spine relative to the calibration. Fire,
// reload and hit calls come from outside that loop, and a hit only changes an offset that the
// spine step adds. Death sets isKilled, which stops LateUpdate, and then hides the body.
constexpr float kTravelToAnimation = 0.61f;  // animation speed per unit travelled in a sample
constexpr float kMovingForward = 0.2f;
constexpr float kStrafing = 0.3f;
constexpr float kAimDistance = 2.5f;       // units in front of the camera the spine aims at
constexpr float kLowerSpinePitch = 0.35f;  // share of the vertical aim the lower spine follows
constexpr float kFlinchDegrees = 15;       // a flinch bends up to this far each way
constexpr float kFlinchInSpeed = 19.0f;
constexpr float kFlinchOutSpeed = 7.0f;

int Hash(const char* name) { return engine::Animator::StringToHash(name); }

}  // namespace

engine::Transform& SoldierAnimation::Root() const {
  if (PlayerNetwork* soldier = playerNetwork.Get()) return soldier->transform();
  return transform().root();
}

void SoldierAnimation::SetBoolIfDifferent(int hash, bool value) {
  if (mainAnimator != nullptr && mainAnimator->GetBool(hash) != value) mainAnimator->SetBool(hash, value);
}

void SoldierAnimation::Start() {
  // The copy of another member's soldier shows its body from the start.
  if (!playerNetwork) playerNetwork = Root().gameObject().GetComponent<PlayerNetwork>();
  // A soldier that is ours skips Setup, so its animator pointer stays null. The fire and reload
  // methods then return early, and PlayKillAnimation fetches the animator itself.
  if (PlayerNetwork* soldier = playerNetwork.Get(); soldier != nullptr && !soldier->isMine()) Setup();
}

void SoldierAnimation::Setup() {
  if (doneSetup) return;  // the soldier and the body's own start may both ask
  // Parameters are found by the hash of their text, so each string here must match the
  // controller's parameter name letter for letter.
  reloadTimeHash = Hash("RelaodTime");
  speedHash = Hash("Speed");
  crouchIdleHash = Hash("IdleCrouch");
  deadHash = Hash("death");
  jumpHash = Hash("jump");
  // The position in this list is the weaponState value. The knife's reload of 0 makes
  // PlayReloadAnimation skip the trigger.
  weaponsHashes = {
      {Hash("IdleRifle"), Hash("RifleShoot"), Hash("ReloadRifle"), 2.167f},
      {Hash("IdlePistol"), Hash("PistolShoot"), Hash("ReloadPistol"), 1.667f},
      {Hash("IdleKnife"), Hash("KnifeShoot"), 0, 0.0f},
  };
  const WalkAnimationHashes run{Hash("RunForward"), Hash("RunLeft"), Hash("RunRight")};
  const WalkAnimationHashes crouch{Hash("CrouchForward"), Hash("CrouchLeft"), Hash("CrouchRight")};
  walkHashes = {run, run, crouch, {}, {}, {}};  // states 0 to 5; air, ladder and jump start walk nowhere

  mainAnimator = gameObject().GetComponent<engine::Animator>();
  movementState = 1;
  // Needs both the animator and the hash list from the lines above; without an animator the helper
  // silently does nothing.
  SetBoolIfDifferent(weaponsHashes[weaponState].idle, true);

  Invoke("RecalculateBoneRotations", kSampleSeconds, [this] { RecalculateBoneRotations(); });
  InvokeRepeating("CalculatePlayerSpeed", 0.0f, kSampleSeconds, [this] { CalculatePlayerSpeed(); });
  doneSetup = true;
}

void SoldierAnimation::CalculatePlayerSpeed() {
  if (!doneSetup) return;
  if (!isMoving) {
    speed = forwardSpeed = strafeSpeed = 0.0f;
    velocity = Vector3(0.0f);
    return;
  }
  const engine::Transform& root = Root();
  const float dt = time().deltaTime();
  const Vector3 travelled = root.position() - lastPosition;
  // The frame time divides here and multiplies again below, so it cancels out of the two animation
  // speeds. Moving 1 unit straight ahead between samples gives a forwardSpeed of 0.61 at any frame
  // rate.
  velocity = dt > 0.0f ? travelled / dt : Vector3(0.0f);
  speed = math::Magnitude(velocity);
  lastPosition = root.position();
  if (speed <= 0.0f) return;
  const Vector3 local = root.InverseTransformDirection(velocity);
  forwardSpeed = local.z * dt * kTravelToAnimation;
  // The sign is flipped, so movement along positive local x is negative here; UpdateMovement reads
  // values below -0.3 as right.
  strafeSpeed = local.x * dt * -kTravelToAnimation;
  // Pure strafing still plays a moving animation.
  if (std::fabs(strafeSpeed) > kStrafing && std::fabs(forwardSpeed) < kMovingForward) {
    forwardSpeed = std::fabs(strafeSpeed);
  }
}

void SoldierAnimation::RecalculateBoneRotations() {
  if (!gameObject().activeInHierarchy() || !heldWeapon || playerCamera == nullptr || spine1 == nullptr ||
      spine2 == nullptr) {
    return;
  }
  // Records a reference pair for each bone: the rotation that looks at a point straight ahead of
  // the body, and the bone's actual rotation at that moment. AimUpperBody later applies only the
  // difference from this reference.
  const Vector3 aimPoint = playerCamera->position() + transform().forward() * kAimDistance;
  const Vector3 up = spine1->position() - spine2->position();
  startParentRotationQ = math::LookRotation(aimPoint - spine1->position(), up);
  startChildRotationQ = spine1->rotation();
  startParentRotationQ2 = math::LookRotation(aimPoint - spine2->position(), up);
  startChildRotationQ2 = spine2->rotation();
}

void SoldierAnimation::LateUpdate() {
  if (isKilled || !heldWeapon || !doneSetup) return;
  // The pose step comes first because the movement step sets the idle flag of the current
  // weaponState.
  UpdateWeaponPose();
  UpdateMovement();
  AimUpperBody();
}

void SoldierAnimation::UpdateWeaponPose() {
  const HeldWeapon held = heldWeapon();
  if (held.weapon == nullptr || held.weapon == previousSelectedWeapon) return;
  // The old pose must be cleared before weaponState changes, since its index is lost afterwards.
  // The controller leaves a hold only once that hold's idle flag is off.
  SetBoolIfDifferent(weaponsHashes[weaponState].idle, false);
  // Keeps the index inside the hash list: 5 becomes 2 and -1 becomes 0.
  weaponState = math::Clamp(held.weaponState, 0, static_cast<int>(weaponsHashes.size()) - 1);
  isFiring = false;
  SetBoolIfDifferent(weaponsHashes[weaponState].idle, true);
  previousSelectedWeapon = held.weapon;
}

void SoldierAnimation::UpdateMovement() {
  // The walk flags keep their values during a jump; the controller's run and crouch transitions
  // are blocked while the jump flag is on.
  if (movementState == 3) {
    SetBoolIfDifferent(jumpHash, true);
    return;
  }
  SetBoolIfDifferent(jumpHash, false);
  if (movementState == 0 || movementState == 1) SetBoolIfDifferent(crouchIdleHash, false);
  if (movementState == 2) SetBoolIfDifferent(crouchIdleHash, true);
  if (movementState < 0 || movementState >= static_cast<int>(walkHashes.size())) return;
  // Only the current state's walk flags are written. Run flags left over when crouching starts do
  // no harm, because the controller's run transitions require IdleCrouch to be off.
  const WalkAnimationHashes& walk = walkHashes[movementState];
  if (!isMoving) {
    SetBoolIfDifferent(walk.right, false);
    SetBoolIfDifferent(walk.forward, false);
    SetBoolIfDifferent(walk.left, false);
    SetBoolIfDifferent(weaponsHashes[weaponState].idle, true);
    return;
  }
  // Below this threshold the last walk flags stay. Pure strafing passes because
  // CalculatePlayerSpeed copies the sideways speed into forwardSpeed.
  if (std::fabs(forwardSpeed) <= kMovingForward) return;
  const bool right = strafeSpeed < -kStrafing;
  const bool left = !right && strafeSpeed > kStrafing;
  SetBoolIfDifferent(walk.right, right);
  SetBoolIfDifferent(walk.left, left);
  SetBoolIfDifferent(walk.forward, !right && !left);
  // The value is negative when moving backwards. A sample outside -1 to 1 leaves the previous
  // animation speed: 2 units give 1.22 and are skipped.
  if (forwardSpeed >= -1.0f && forwardSpeed <= 1.0f && mainAnimator != nullptr &&
      mainAnimator->GetFloat(speedHash) != forwardSpeed) {
    mainAnimator->SetFloat(speedHash, forwardSpeed);
  }
}

void SoldierAnimation::AimUpperBody() {
  if (playerCamera == nullptr || spine1 == nullptr || spine2 == nullptr) return;
  // Before the calibration the spine stays as the animation places it.
  if (glm::dot(startParentRotationQ, math::kIdentity) > 0.999999f) return;
  const Vector3 look = playerCamera->forward();
  const Vector3 eye = playerCamera->position();
  const Vector3 up = spine1->position() - spine2->position();
  // The lower bone takes only part of the vertical aim, so the bend is spread over two bones: a
  // look.y of 0.6 becomes 0.21 here, while the upper bone uses the full 0.6.
  const Vector3 lowAim(look.x, kLowerSpinePitch * look.y, look.z);
  const Quaternion r1 = math::LookRotation(eye + lowAim * kAimDistance - spine1->position(), up);
  // Applies the turn from the calibrated look to the present look on top of the calibrated bone
  // rotation. When both looks are equal the first two factors cancel and the bone returns to its
  // calibrated rotation.
  spine1->SetRotation(r1 * math::Inverse(startParentRotationQ) * startChildRotationQ);
  const Quaternion r2 = math::LookRotation(eye + look * kAimDistance - spine2->position(), up);
  spine2->SetRotation(r2 * math::Inverse(startParentRotationQ2) * startChildRotationQ2);
  referenceRotation = r2;
  if (currentHitPosition != Vector2(0.0f)) {
    // The rotation was set afresh just above, so the flinch is added once per frame and does not
    // accumulate.
    const Vector3 euler = spine2->eulerAngles();
    spine2->SetEulerAngles({euler.x + currentHitPosition.x, euler.y + currentHitPosition.y, euler.z});
  }
}

void SoldierAnimation::PlayFireAnimation() {
  if (mainAnimator == nullptr || weaponsHashes.empty()) return;
  mainAnimator->SetTrigger(weaponsHashes[weaponState].shoot);
  isFiring = true;
}

void SoldierAnimation::PlayReloadAnimation(float duration) {
  if (mainAnimator == nullptr || weaponsHashes.empty()) return;
  // The playback rate is the clip's normal length over the wanted duration: a rifle reload of
  // 2.167 seconds stretched to 4.334 plays at 0.5.
  const WeaponAnimationHashes& pose = weaponsHashes[weaponState];
  // A reload of no length plays at the animation's own speed rather than at an infinite one.
  mainAnimator->SetFloat(reloadTimeHash, duration > 0.0f ? pose.reloadTime / duration : 1.0f);
  if (pose.reload != 0 && !mainAnimator->IsTriggerSet(pose.reload)) mainAnimator->SetTrigger(pose.reload);
  isFiring = false;
}

void SoldierAnimation::DoHitMovement() {
  engine::Random& random = engine::Random::Global();
  const int reach = static_cast<int>(kFlinchDegrees);
  hitPosition =
      Vector2(static_cast<float>(random.Range(-reach, reach)), static_cast<float>(random.Range(-reach, reach)));
  StartRoutine("HitMovement", HitMovement());
}

engine::Routine SoldierAnimation::HitMovement() {
  // Eases towards the target by a share of the remaining gap, so it would approach without quite
  // arriving; the tolerance ends the loop. At 0.02 seconds per frame each step closes 38 percent.
  while (std::fabs(math::Magnitude(hitPosition) - math::Magnitude(currentHitPosition)) > 0.25f) {
    currentHitPosition += (hitPosition - currentHitPosition) * math::Clamp01(kFlinchInSpeed * time().deltaTime());
    co_await engine::NextFrame();
  }
  // A zero target turns the same easing into the slower way back, which stops within 0.01 degrees
  // of rest.
  hitPosition = Vector2(0.0f);
  while (std::fabs(math::Magnitude(hitPosition) - math::Magnitude(currentHitPosition)) > 0.01f) {
    currentHitPosition += (hitPosition - currentHitPosition) * math::Clamp01(kFlinchOutSpeed * time().deltaTime());
    co_await engine::NextFrame();
  }
}

void SoldierAnimation::PlayKillAnimation() {
  // Set first so that LateUpdate no longer writes pose or walk flags over the ones cleared here.
  isKilled = true;
  if (mainAnimator != nullptr) {
    SetBoolIfDifferent(crouchIdleHash, false);
    if (movementState >= 0 && movementState < static_cast<int>(walkHashes.size())) {
      const WalkAnimationHashes& walk = walkHashes[movementState];
      SetBoolIfDifferent(walk.right, false);
      SetBoolIfDifferent(walk.forward, false);
      SetBoolIfDifferent(walk.left, false);
    }
    if (!weaponsHashes.empty()) SetBoolIfDifferent(weaponsHashes[weaponState].idle, false);
    SetBoolIfDifferent(deadHash, true);
    SetBoolIfDifferent(jumpHash, false);
  } else {
    // The owner's own body never ran Setup.
    deadHash = Hash("death");
    mainAnimator = gameObject().GetComponent<engine::Animator>();
    if (mainAnimator != nullptr) mainAnimator->SetBool(deadHash, true);
  }
  Invoke("HideBody", kHideAfterDeathSeconds, [this] { gameObject().SetActive(false); });
}
