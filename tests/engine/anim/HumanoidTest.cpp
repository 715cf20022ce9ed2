// The humanoid rig and its procedural poses.
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/HumanoidClips.h"
#include "engine/anim/HumanoidRig.h"
#include "engine/core/Engine.h"

namespace engine {
namespace {

using Bone = HumanoidRig::Bone;
using Clips = HumanoidClips;

// Gathers eighteen clips for the checks that must hold whatever the pose: four single ones, two
// for each of three directions, and a hold and a shot for each weapon, with a reload for two of
// them.
std::vector<AnimationClipPtr> AllClips() {
  std::vector<AnimationClipPtr> clips{Clips::Stand(), Clips::CrouchIdle(), Clips::Jump(), Clips::Death()};
  for (auto d : {Clips::Direction::Forward, Clips::Direction::Left, Clips::Direction::Right}) {
    clips.push_back(Clips::Run(d));
    clips.push_back(Clips::CrouchWalk(d));
  }
  for (auto h : {Clips::Hold::Rifle, Clips::Hold::Pistol, Clips::Hold::Knife}) {
    clips.push_back(Clips::HoldIdle(h));
    clips.push_back(Clips::Shoot(h));
    // The knife has no reload and yields null, which must not enter the list because its users
    // dereference every entry.
    if (auto reload = Clips::Reload(h)) clips.push_back(reload);
  }
  return clips;
}

TEST(HumanoidRig, EveryBoneIsBuiltAtItsPathWithItsRestOffset) {
  Engine engine;
  GameObject* body = engine.CreateObject("body");
  HumanoidRig::Build(*body);
  // Count closes the enumeration and serves as the loop's limit, so a bone added before it is
  // checked as well.
  for (int i = 0; i < static_cast<int>(Bone::Count); ++i) {
    const auto bone = static_cast<Bone>(i);
    Transform* found = body->transform().Find(HumanoidRig::Path(bone));
    // An assertion that ends the test, because the lines after it dereference the bone.
    ASSERT_NE(found, nullptr) << HumanoidRig::Path(bone);
    EXPECT_EQ(found->gameObject().name, HumanoidRig::Name(bone));
    EXPECT_EQ(found->localPosition(), HumanoidRig::RestPosition(bone));
  }
  // A path names the bones from the hips down, joined by slashes and without the root itself, as
  // Transform's Find and the clip tracks expect it.
  EXPECT_EQ(HumanoidRig::Path(Bone::Spine2), "Hips/Spine1/Spine2");
  // The feet touch the ground under a root at the origin.
  EXPECT_NEAR(body->transform().Find(HumanoidRig::Path(Bone::LeftFoot))->position().y, 0.05f, 1e-5f);
}

TEST(HumanoidClips, EveryTrackOfEveryPoseFindsItsBone) {
  Engine engine;
  GameObject* body = engine.CreateObject("body");
  HumanoidRig::Build(*body);
  for (const AnimationClipPtr& clip : AllClips()) {
    EXPECT_GT(clip->length(), 0.0f) << clip->name;
    // The players skip a track whose bone is missing, so a misspelt path would only show as a limb
    // that never moves. Binding each clip to a built rig brings it to light here.
    for (const auto& bone : clip->Bind(body->transform())) EXPECT_TRUE(bone) << clip->name;
  }
}

TEST(HumanoidClips, UpperBodyPosesStayInsideTheUpperBodyMask) {
  // The mask entry is a path, and a track belongs to it when its own path begins with it; the
  // search below can match only at position 0. A track outside would be dropped by a masked layer.
  const std::string mask = HumanoidRig::UpperBodyMask().at(0);
  for (auto h : {Clips::Hold::Rifle, Clips::Hold::Pistol, Clips::Hold::Knife}) {
    for (const AnimationClipPtr& clip : {Clips::HoldIdle(h), Clips::Shoot(h)}) {
      for (const auto& track : clip->tracks())
        EXPECT_EQ(track.path.rfind(mask, 0), 0u) << clip->name << " " << track.path;
    }
  }
}

TEST(HumanoidClips, ReloadsLastTheirNominalTimeAndTheKnifeHasNone) {
  EXPECT_FLOAT_EQ(Clips::Reload(Clips::Hold::Rifle)->length(), 2.167f);
  EXPECT_FLOAT_EQ(Clips::Reload(Clips::Hold::Pistol)->length(), 1.667f);
  // Null is the answer for a weapon without a reload, so callers have to check before they use the
  // clip.
  EXPECT_EQ(Clips::Reload(Clips::Hold::Knife), nullptr);
  EXPECT_EQ(Clips::Reload(Clips::Hold::Rifle)->name, "ReloadRifle");
}

TEST(HumanoidClips, TheDeathPoseEndsLyingDownAndHolds) {
  Engine engine;
  GameObject* body = engine.CreateObject("body");
  HumanoidRig::Build(*body);
  auto* animation = body->AddComponent<Animation>();
  animation->Play(Clips::Death());
  // Forty frames of 0.05 are two seconds, by which time the body must be down.
  for (int i = 0; i < 40; ++i) engine.Frame(0.05);
  Transform* hips = body->transform().Find(HumanoidRig::Path(Bone::Hips));
  EXPECT_LT(hips->position().y, 0.3f);
  // Low hips alone could also be a crouch. An up axis more than 80 degrees from vertical means
  // that the body lies flat.
  EXPECT_GT(math::Angle(hips->up(), math::kUp), 80.0f);
  EXPECT_TRUE(animation->isPlaying());  // holds the last pose
}

TEST(HumanoidClips, ARunCycleSwingsTheLegsInOppositionAndComesBackToItsStart) {
  Engine engine;
  GameObject* body = engine.CreateObject("body");
  HumanoidRig::Build(*body);
  auto* animation = body->AddComponent<Animation>();
  AnimationClipPtr run = Clips::Run(Clips::Direction::Forward);
  animation->Play(run);
  Transform* left = body->transform().Find(HumanoidRig::Path(Bone::LeftFoot));
  Transform* right = body->transform().Find(HumanoidRig::Path(Bone::RightFoot));
  // One frame as long as a quarter of the cycle lands where the legs are far apart. The root stays
  // at the origin, so a foot's z shows directly whether it is ahead or behind.
  engine.Frame(run->length() / 4.0f);
  EXPECT_GT(left->position().z, 0.2f);  // left foot ahead
  EXPECT_LT(right->position().z, -0.2f);
  // Another half cycle leads to three quarters, where the feet must have swapped sides.
  engine.Frame(run->length() / 2.0f);
  EXPECT_LT(left->position().z, -0.2f);
  EXPECT_GT(right->position().z, 0.2f);
}

// An upper-body layer as a soldier uses it: hold, shoot on a trigger, reload at the
// speed the "RelaodTime" ratio asks for, back to the hold at the end of each.
TEST(HumanoidClips, AnUpperBodyLayerShootsOnceAndReloadsInTheWantedTime) {
  using Mode = AnimatorController::ConditionMode;
  using Type = AnimatorController::ParameterType;
  auto c = std::make_shared<AnimatorController>();
  const int shootHash = c->AddParameter("RifleShoot", Type::Trigger);
  const int reloadHash = c->AddParameter("ReloadRifle", Type::Trigger);
  const int reloadTime = c->AddParameter("RelaodTime", Type::Float, 1.0f);
  c->AddState(0, "Stand", Clips::Stand());
  // At full weight this layer decides the upper body alone, while its mask leaves the legs to
  // Stand on layer 0.
  const int upper = c->AddLayer("Upper", 1.0f, HumanoidRig::UpperBodyMask());
  const int idle = c->AddState(upper, "IdleRifle", Clips::HoldIdle(Clips::Hold::Rifle));
  const int shoot = c->AddState(upper, "RifleShoot", Clips::Shoot(Clips::Hold::Rifle), false);
  const int reload = c->AddState(upper, "ReloadRifle", Clips::Reload(Clips::Hold::Rifle), false);
  // Ties the reload's playing speed to the float parameter, whose default of 1 plays the clip at
  // its own length.
  c->state(upper, reload).speedParameterHash = reloadTime;
  // Allowing the transition into itself lets a new trigger restart a shot that is still playing.
  // The reload below does not get this permission.
  c->AddAnyStateTransition(upper, shoot, {{shootHash, Mode::If}}, 0.0f).canTransitionToSelf = true;
  c->AddAnyStateTransition(upper, reload, {{reloadHash, Mode::If}}, 0.05f);
  c->AddExitTransition(upper, shoot, idle, 1.0f, 0.05f);
  c->AddExitTransition(upper, reload, idle, 1.0f, 0.05f);

  Engine engine;
  GameObject* body = engine.CreateObject("body");
  HumanoidRig::Build(*body);
  auto* animator = body->AddComponent<Animator>();
  animator->SetController(c);
  // Rounds to whole frames of 0.02 seconds, so frames(0.02) is exactly one step.
  const auto frames = [&](double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / 0.02 + 0.5); ++i) engine.Frame(0.02);
  };
  frames(0.1);
  animator->SetTrigger(shootHash);
  // The shot is entered without a fade, so a single frame makes it the current state.
  frames(0.02);
  EXPECT_EQ(animator->currentStateHash(upper), Animator::StringToHash("RifleShoot"));
  frames(0.35);  // 0.25 s of shot and a 0.05 s fade
  EXPECT_EQ(animator->currentStateHash(upper), Animator::StringToHash("IdleRifle"));
  // The shot ran on the upper layer only, and layer 0 never left Stand.
  EXPECT_EQ(animator->currentStateHash(0), Animator::StringToHash("Stand"));

  // Speed is clip length over wanted time: the 2.167-second reload played 2.167 times as fast
  // takes one second.
  animator->SetFloat(reloadTime, Clips::kRifleReloadSeconds / 1.0f);  // a one-second reload
  animator->SetTrigger(reloadHash);
  // At 0.9 seconds the reload must still be running. The next 0.25 bring the total to 1.15, past
  // the one-second reload and the 0.05-second fade back to the hold.
  frames(0.9);
  EXPECT_EQ(animator->currentStateHash(upper), Animator::StringToHash("ReloadRifle"));
  frames(0.25);
  EXPECT_EQ(animator->currentStateHash(upper), Animator::StringToHash("IdleRifle"));
}

}  // namespace
}  // namespace engine
