// HumanoidClips: key poses in Euler degrees. A negative turn about X swings a
// hanging limb forward; a positive one about Z swings it towards +X.
#include "engine/anim/HumanoidClips.h"

#include "engine/anim/HumanoidRig.h"

namespace engine {

namespace {
using Bone = HumanoidRig::Bone;
using Hold = HumanoidClips::Hold;
using Direction = HumanoidClips::Direction;

// Builds body clips from key poses written in code. The public methods create a named clip with
// its wrap mode and length, then add poses through the Key helpers, which turn them into tracks
// addressed by HumanoidRig paths. Looping clips end on the pose they began with, so the cycle
// closes without a jump. Shoot and reload clips begin and end in the arm pose of ArmsOf, which the
// idle hold also uses, so they join it smoothly. Hold and Direction values index the name tables,
// so the order of both must match.
const std::string& P(Bone bone) { return HumanoidRig::Path(bone); }

AnimationClipPtr NewClip(const char* name, WrapMode mode, float length = 0.0f) {
  auto clip = std::make_shared<AnimationClip>(name, length);
  clip->wrapMode = mode;
  return clip;
}

// Arm angles (upper arm, forearm) of each hold.
struct ArmPose {
  Vector3 rightUpper, rightFore, leftUpper, leftFore;
};

// A forearm angle adds to that of its upper arm: the pistol's -85 and -5 make about -90, an arm
// held nearly straight ahead. A value outside the enum gives zero angles, which is a hanging arm.
ArmPose ArmsOf(Hold hold) {
  switch (hold) {
    case Hold::Rifle: return {{-60, 0, 20}, {-60, 0, 0}, {-80, 0, -35}, {-30, 0, 0}};
    case Hold::Pistol: return {{-85, 0, 10}, {-5, 0, 0}, {-85, 0, -10}, {-5, 0, 0}};
    case Hold::Knife: return {{-40, 0, 10}, {-70, 0, 0}, {-20, 0, -10}, {-20, 0, 0}};
  }
  return {};
}

void KeyArms(AnimationClip& clip, float time, const ArmPose& arms) {
  clip.AddRotationKey(P(Bone::RightUpperArm), time, arms.rightUpper);
  clip.AddRotationKey(P(Bone::RightForearm), time, arms.rightFore);
  clip.AddRotationKey(P(Bone::LeftUpperArm), time, arms.leftUpper);
  clip.AddRotationKey(P(Bone::LeftForearm), time, arms.leftFore);
}

// Spine2 hangs on Spine1, so the angles add up: a lower turn of 8 and an upper one of 6 lean the
// chest by 14.
void KeySpine(AnimationClip& clip, float time, const Vector3& lower, const Vector3& upper) {
  clip.AddRotationKey(P(Bone::Spine1), time, lower);
  clip.AddRotationKey(P(Bone::Spine2), time, upper);
}

// Legs at one moment: thigh and shin angles of each side.
void KeyLegs(AnimationClip& clip, float time, const Vector3& leftThigh, const Vector3& leftShin,
             const Vector3& rightThigh, const Vector3& rightShin) {
  clip.AddRotationKey(P(Bone::LeftThigh), time, leftThigh);
  clip.AddRotationKey(P(Bone::LeftShin), time, leftShin);
  clip.AddRotationKey(P(Bone::RightThigh), time, rightThigh);
  clip.AddRotationKey(P(Bone::RightShin), time, rightShin);
}

// The height replaces the hips' local position and isn't added to it, so 1.0 is the rest height. X
// and Z stay 0, so a clip doesn't carry the body away from its root.
void KeyHips(AnimationClip& clip, float time, float height, const Vector3& rotation = {0, 0, 0}) {
  clip.AddPositionKey(P(Bone::Hips), time, {0.0f, height, 0.0f});
  clip.AddRotationKey(P(Bone::Hips), time, rotation);
}

// A stride cycle: legs swing about X (forward) or Z (sideways), in opposition.
AnimationClipPtr Stride(const char* name, Direction direction, float period, float swing, float height, float bob,
                        float baseThigh, float baseShin) {
  auto clip = NewClip(name, WrapMode::Loop, period);
  // A positive amount means forward or towards the chosen side. A sideways stride leaves the
  // thigh's X angle at its base and puts the swing on Z.
  const auto swingVector = [&](float amount) {
    if (direction == Direction::Forward) return Vector3{baseThigh - amount, 0.0f, 0.0f};
    const float side = direction == Direction::Right ? amount : -amount;
    return Vector3{baseThigh, 0.0f, side};
  };
  const float lift = 35.0f;
  for (int k = 0; k <= 4; ++k) {
    const float t = period * static_cast<float>(k) / 4.0f;
    // The five keys have phases 0, 1, 0, -1, 0, so the last equals the first. A period of 0.66
    // puts them at 0, 0.165, 0.33, 0.495 and 0.66 s.
    const float phase = k == 1 ? 1.0f : (k == 3 ? -1.0f : 0.0f);
    // The leg with the negative swing gets the lifted shin. In a forward crouch walk at k = 1 the
    // left thigh is at -80 with its shin at 85, and the right thigh at -40 with its shin at 115.
    KeyLegs(*clip, t, swingVector(swing * phase), {baseShin + (phase < 0 ? lift : 5.0f), 0, 0},
            swingVector(-swing * phase), {baseShin + (phase > 0 ? lift : 5.0f), 0, 0});
    // The hips sink at the two widest steps, where spread legs reach less far down: a run goes
    // from 1.0 to 0.95.
    KeyHips(*clip, t, height - (k % 2 == 1 ? bob : 0.0f));
  }
  return clip;
}
}  // namespace

AnimationClipPtr HumanoidClips::Stand() {
  auto clip = NewClip("Stand", WrapMode::Loop, 2.0f);
  for (float t : {0.0f, 1.0f, 2.0f}) {
    KeyHips(*clip, t, 1.0f, {0, t == 1.0f ? 2.0f : 0.0f, 0});
    KeyLegs(*clip, t, {0, 0, -3}, {2, 0, 0}, {0, 0, 3}, {2, 0, 0});
  }
  return clip;
}

AnimationClipPtr HumanoidClips::Run(Direction direction) {
  static const char* names[] = {"RunForward", "RunLeft", "RunRight"};
  return Stride(names[static_cast<int>(direction)], direction, 0.66f, direction == Direction::Forward ? 35.0f : 20.0f,
                1.0f, 0.05f, 0.0f, 0.0f);
}

AnimationClipPtr HumanoidClips::CrouchIdle() {
  auto clip = NewClip("CrouchIdle", WrapMode::Loop, 2.0f);
  for (float t : {0.0f, 1.0f, 2.0f}) {
    KeyHips(*clip, t, t == 1.0f ? 0.58f : 0.6f);
    // The left shin ends up 15 degrees from vertical (-80 + 95) and the right one 80 (-40 + 120),
    // which gives a kneeling stance.
    KeyLegs(*clip, t, {-80, 0, -5}, {95, 0, 0}, {-40, 0, 5}, {120, 0, 0});
  }
  return clip;
}

AnimationClipPtr HumanoidClips::CrouchWalk(Direction direction) {
  static const char* names[] = {"CrouchForward", "CrouchLeft", "CrouchRight"};
  return Stride(names[static_cast<int>(direction)], direction, 0.9f, 20.0f, 0.6f, 0.03f, -60.0f, 80.0f);
}

AnimationClipPtr HumanoidClips::Jump() {
  auto clip = NewClip("Jump", WrapMode::ClampForever, 0.3f);
  KeyLegs(*clip, 0.0f, {-10, 0, 0}, {20, 0, 0}, {-10, 0, 0}, {20, 0, 0});
  KeyLegs(*clip, 0.3f, {-50, 0, -5}, {80, 0, 0}, {-30, 0, 5}, {60, 0, 0});
  // The hips keep their height, so the clip only tucks the legs and any rise must come from moving
  // the object.
  KeyHips(*clip, 0.0f, 1.0f);
  KeyHips(*clip, 0.3f, 1.0f);
  return clip;
}

// Hips, legs, spine and arms have their own key times and blend independently between them. The
// hips sink from 1.0 to 0.15 while they turn back by 90 degrees. The arms start from the rifle
// hold whatever the body carried.
AnimationClipPtr HumanoidClips::Death() {
  auto clip = NewClip("Death", WrapMode::ClampForever, kDeathSeconds);
  KeyHips(*clip, 0.0f, 1.0f);
  KeyHips(*clip, 0.35f, 0.8f, {-20, 0, 0});
  KeyHips(*clip, 0.9f, 0.25f, {-85, 0, 0});
  KeyHips(*clip, kDeathSeconds, 0.15f, {-90, 0, 0});
  KeyLegs(*clip, 0.0f, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0});
  KeyLegs(*clip, 0.5f, {-30, 0, 0}, {60, 0, 0}, {-20, 0, 0}, {50, 0, 0});
  KeyLegs(*clip, kDeathSeconds, {-15, 0, -10}, {10, 0, 0}, {-5, 0, 10}, {5, 0, 0});
  KeySpine(*clip, 0.0f, {0, 0, 0}, {0, 0, 0});
  KeySpine(*clip, kDeathSeconds, {-10, 0, 0}, {-10, 0, 0});
  KeyArms(*clip, 0.0f, ArmsOf(Hold::Rifle));
  KeyArms(*clip, 0.6f, {{-150, 0, 40}, {-20, 0, 0}, {-150, 0, -40}, {-20, 0, 0}});
  KeyArms(*clip, kDeathSeconds, {{-170, 0, 60}, {-5, 0, 0}, {-170, 0, -60}, {-5, 0, 0}});
  return clip;
}

AnimationClipPtr HumanoidClips::HoldIdle(Hold hold) {
  static const char* names[] = {"IdleRifle", "IdlePistol", "IdleKnife"};
  auto clip = NewClip(names[static_cast<int>(hold)], WrapMode::Loop, 2.0f);
  const ArmPose arms = ArmsOf(hold);
  for (float t : {0.0f, 1.0f, 2.0f}) {
    const float breath = t == 1.0f ? 2.0f : 0.0f;
    // The upper spine takes back half of the lower lean, so at the middle key the chest and arms
    // tilt by 1 degree, not 2.
    KeySpine(*clip, t, {breath, 0, 0}, {-breath * 0.5f, 0, 0});
    KeyArms(*clip, t, arms);
  }
  return clip;
}

AnimationClipPtr HumanoidClips::Shoot(Hold hold) {
  static const char* names[] = {"RifleShoot", "PistolShoot", "KnifeShoot"};
  const ArmPose arms = ArmsOf(hold);
  if (hold == Hold::Knife) {
    auto clip = NewClip(names[2], WrapMode::Once, 0.4f);
    KeyArms(*clip, 0.0f, arms);
    // Only the right arm stretches out. The stab takes 0.15 s and the return 0.25 s.
    KeyArms(*clip, 0.15f, {{-95, 0, 5}, {-5, 0, 0}, arms.leftUpper, arms.leftFore});
    KeyArms(*clip, 0.4f, arms);
    KeySpine(*clip, 0.0f, {0, 0, 0}, {0, 0, 0});
    KeySpine(*clip, 0.15f, {5, -10, 0}, {5, -10, 0});
    KeySpine(*clip, 0.4f, {0, 0, 0}, {0, 0, 0});
    return clip;
  }
  const float kick = hold == Hold::Rifle ? 4.0f : 8.0f;
  auto clip = NewClip(names[static_cast<int>(hold)], WrapMode::Once, 0.25f);
  KeyArms(*clip, 0.0f, arms);
  // A negative X turn raises a hanging arm, so subtracting the kick lifts it: the rifle's right
  // upper arm goes from -60 to -64. The left forearm keeps its angle.
  KeyArms(*clip, 0.05f,
          {arms.rightUpper - Vector3{kick, 0, 0}, arms.rightFore - Vector3{kick, 0, 0},
           arms.leftUpper - Vector3{kick, 0, 0}, arms.leftFore});
  KeyArms(*clip, 0.25f, arms);
  KeySpine(*clip, 0.0f, {0, 0, 0}, {0, 0, 0});
  KeySpine(*clip, 0.05f, {0, 0, 0}, {-kick * 0.5f, 0, 0});
  KeySpine(*clip, 0.25f, {0, 0, 0}, {0, 0, 0});
  return clip;
}

AnimationClipPtr HumanoidClips::Reload(Hold hold) {
  // The caller must check for null before using the clip.
  if (hold == Hold::Knife) return nullptr;
  const bool rifle = hold == Hold::Rifle;
  // The keys below are fractions of this length, so both weapons share one rhythm: the hand
  // reaches the belt at 0.4, about 0.87 s for the rifle and 0.67 s for the pistol.
  const float length = rifle ? kRifleReloadSeconds : kPistolReloadSeconds;
  auto clip = NewClip(rifle ? "ReloadRifle" : "ReloadPistol", WrapMode::Once, length);
  const ArmPose arms = ArmsOf(hold);
  // The weapon tips down, the off hand drops to the belt for a magazine and comes back.
  const ArmPose lowered{arms.rightUpper + Vector3{25, 0, 0}, arms.rightFore, arms.leftUpper, arms.leftFore};
  const ArmPose belt{lowered.rightUpper, lowered.rightFore, {-10, 0, -20}, {-40, 0, 0}};
  KeyArms(*clip, 0.0f, arms);
  KeyArms(*clip, 0.2f * length, lowered);
  KeyArms(*clip, 0.4f * length, belt);
  KeyArms(*clip, 0.65f * length, lowered);
  // Repeating the pose of 0.65 holds it still until 0.85. Without this key the weapon would start
  // rising at 0.65.
  KeyArms(*clip, 0.85f * length, lowered);
  KeyArms(*clip, length, arms);
  KeySpine(*clip, 0.0f, {0, 0, 0}, {0, 0, 0});
  KeySpine(*clip, 0.3f * length, {8, 0, 0}, {6, 15, 0});
  KeySpine(*clip, 0.8f * length, {8, 0, 0}, {6, 15, 0});
  KeySpine(*clip, length, {0, 0, 0}, {0, 0, 0});
  return clip;
}

}  // namespace engine
