// The animator's state machine and layered pose, stepped through a real engine.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/math/Rotation.h"

namespace engine {
namespace {

using Controller = AnimatorController;
using Mode = AnimatorController::ConditionMode;
using Type = AnimatorController::ParameterType;

// A clip that holds one bone at one local x position (so the pose tells the state).
AnimationClipPtr Hold(const char* name, const char* bone, float x, float length = 1.0f) {
  // Two equal keys keep the bone still for the whole clip, so the value read from the bone does
  // not depend on when it is read.
  auto clip = std::make_shared<AnimationClip>(name, length);
  clip->AddPositionKey(bone, 0.0f, {x, 0, 0});
  clip->AddPositionKey(bone, length, {x, 0, 0});
  return clip;
}

// Moves a bone's x from 0 to 1 over the clip.
AnimationClipPtr Ramp(const char* name, const char* bone, float length) {
  auto clip = std::make_shared<AnimationClip>(name, length);
  clip->AddPositionKey(bone, 0.0f, {0, 0, 0});
  clip->AddPositionKey(bone, length, {1, 0, 0});
  return clip;
}

// The animator sits on the root and the clips address "Spine" and "Legs" as its children, so those
// names must match the clip paths. Each test sets its own controller before the first frame.
struct Body {
  Engine engine;
  GameObject* root = engine.CreateObject("soldier");
  GameObject* spine = engine.CreateObject("Spine", &root->transform());
  GameObject* legs = engine.CreateObject("Legs", &root->transform());
  Animator* animator = root->AddComponent<Animator>();
  float spineX() const { return spine->transform().localPosition().x; }
  float legsX() const { return legs->transform().localPosition().x; }
  void Run(double seconds, double dt = 0.05) {
    // Adding a half before the cast rounds to the nearest frame count. In doubles 0.3 / 0.05 comes
    // out just below 6, and a bare cast would lose a frame.
    for (int i = 0; i < static_cast<int>(seconds / dt + 0.5); ++i) engine.Frame(dt);
  }
};

// Idle (x 0) and Shoot (x 1, 0.5 s) on the spine; the "Fire" trigger shoots, the
// end of the clip goes back to idle.
std::shared_ptr<Controller> ShootingController(float fade = 0.0f) {
  auto c = std::make_shared<Controller>();
  // AddParameter and AddState return the handles that the conditions and transitions below are
  // built from, so parameters and states have to be added first.
  const int fire = c->AddParameter("Fire", Type::Trigger);
  const int idle = c->AddState(0, "Idle", Hold("idle", "Spine", 0.0f));
  // The last argument turns looping off, so the shot plays through once and then holds its pose.
  const int shoot = c->AddState(0, "Shoot", Hold("shoot", "Spine", 1.0f, 0.5f), false);
  c->AddTransition(0, idle, shoot, {{fire, Mode::If}}, fade);
  // The exit point 1.0 is a fraction of the clip, not seconds: the half-second shot is left after
  // 0.5 seconds, without a fade.
  c->AddExitTransition(0, shoot, idle, 1.0f, 0.0f);
  return c;
}

TEST(Animator, ATriggerFiresItsTransitionOnceAndIsConsumed) {
  Body body;
  body.animator->SetController(ShootingController());
  body.Run(0.2);
  EXPECT_EQ(body.animator->currentStateHash(), Animator::StringToHash("Idle"));
  body.animator->SetTrigger("Fire");
  EXPECT_TRUE(body.animator->IsTriggerSet(Animator::StringToHash("Fire")));
  // One frame is enough to take the transition and clear the trigger. If it stayed set, the
  // machine would shoot again as soon as it was back in Idle.
  body.Run(0.05);
  EXPECT_EQ(body.animator->currentStateHash(), Animator::StringToHash("Shoot"));
  EXPECT_FALSE(body.animator->IsTriggerSet(Animator::StringToHash("Fire")));
  body.Run(0.05);
  EXPECT_FLOAT_EQ(body.spineX(), 1.0f);
  body.Run(0.5);  // the shot ends and the machine returns to idle, and stays there
  EXPECT_EQ(body.animator->currentStateHash(), Animator::StringToHash("Idle"));
  // A further second, twice the length of a shot, shows that nothing is left over that could start
  // another one.
  body.Run(1.0);
  EXPECT_EQ(body.animator->currentStateHash(), Animator::StringToHash("Idle"));
  EXPECT_FLOAT_EQ(body.spineX(), 0.0f);
}

TEST(Animator, ATriggerSetWhereNoTransitionTakesItStaysPendingUntilReset) {
  Body body;
  body.animator->SetController(ShootingController());
  // Play enters Shoot directly, without the trigger. The only way out of that state is its timed
  // exit, so a trigger set now finds no transition to take it.
  body.animator->Play(Animator::StringToHash("Shoot"));
  body.animator->SetTrigger("Fire");
  body.Run(0.1);
  EXPECT_TRUE(body.animator->IsTriggerSet(Animator::StringToHash("Fire")));
  // The reset comes while the shot still runs, before the machine is back in Idle, whose
  // transition would take the pending trigger.
  body.animator->ResetTrigger(Animator::StringToHash("Fire"));
  body.Run(1.0);
  EXPECT_EQ(body.animator->currentStateHash(), Animator::StringToHash("Idle"));
}

TEST(Animator, AHashThatNamesNoParameterIsIgnoredAndAWrongTypeIsLogged) {
  Body body;
  body.animator->SetController(ShootingController());
  ScopedLogCapture log;
  const int none = Animator::StringToHash("RunLeftOnTheCeiling");
  body.animator->SetBool(none, true);
  body.animator->SetFloat(none, 3.0f);
  body.animator->SetTrigger(none);
  // Reading an unknown hash yields the neutral values false and 0 instead of an error.
  EXPECT_FALSE(body.animator->GetBool(none));
  EXPECT_EQ(body.animator->GetFloat(none), 0.0f);
  EXPECT_FALSE(body.animator->HasParameter(none));
  // This check has to come before the wrong-type call below, which does write to the log.
  EXPECT_TRUE(log.sink().Entries().empty());
  // "Fire" exists but is a trigger, so setting it as a bool is refused: the trigger stays unset
  // and a warning names the call.
  body.animator->SetBool("Fire", true);
  EXPECT_FALSE(body.animator->IsTriggerSet(Animator::StringToHash("Fire")));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Animator.SetBool: parameter"));
}

TEST(Animator, BoolConditionsSwitchStatesWithACrossFade) {
  Body body;
  auto c = std::make_shared<Controller>();
  const int run = c->AddParameter("RunForward", Type::Bool);
  const int idle = c->AddState(0, "Idle", Hold("idle", "Legs", 0.0f));
  const int forward = c->AddState(0, "RunForward", Hold("run", "Legs", 2.0f));
  c->AddTransition(0, idle, forward, {{run, Mode::If}}, 0.2f);
  c->AddTransition(0, forward, idle, {{run, Mode::IfNot}}, 0.2f);
  body.animator->SetController(c);
  body.animator->SetBool(run, true);
  body.Run(0.05);  // the fade starts
  EXPECT_TRUE(body.animator->IsInTransition());
  EXPECT_EQ(body.animator->nextStateHash(), Animator::StringToHash("RunForward"));
  // The frame that starts the fade adds nothing to it. Two more frames give 0.1 of the 0.2
  // seconds, so the legs stand half way between 0 and 2, at 1.
  body.Run(0.1);
  EXPECT_NEAR(body.legsX(), 1.0f, 1e-4f);  // half way through the fade
  body.Run(0.1);
  EXPECT_FALSE(body.animator->IsInTransition());
  EXPECT_NEAR(body.legsX(), 2.0f, 1e-4f);
  body.animator->SetBool(run, false);
  // This covers the starting frame of 0.05 and the whole fade of 0.2 seconds, with one frame to
  // spare.
  body.Run(0.3);
  EXPECT_NEAR(body.legsX(), 0.0f, 1e-4f);
}

TEST(Animator, AFloatParameterScalesTheSpeedOfAState) {
  struct Case {
    float speed;
    float expectedX;
  };
  // The ramp lasts two seconds and runs for one. Speed 1 covers half of it, speed 0.5 a quarter,
  // and speed 2 all of it, where the non-looping state stays at 1 instead of wrapping to 0.
  for (const Case c : {Case{1.0f, 0.5f}, Case{2.0f, 1.0f}, Case{0.5f, 0.25f}}) {
    Body body;
    auto controller = std::make_shared<Controller>();
    const int reloadTime = controller->AddParameter("RelaodTime", Type::Float, 1.0f);
    const int reload = controller->AddState(0, "Reload", Ramp("reload", "Spine", 2.0f), false);
    // The link is made by the parameter's hash, so the state follows whatever value SetFloat last
    // gave that parameter.
    controller->state(0, reload).speedParameterHash = reloadTime;
    body.animator->SetController(controller);
    body.animator->SetFloat(reloadTime, c.speed);
    body.Run(1.0);
    EXPECT_NEAR(body.spineX(), c.expectedX, 1e-4f) << c.speed;
  }
}

TEST(Animator, AMaskedLayerDrivesOnlyItsBonesByItsWeight) {
  Body body;
  auto c = std::make_shared<Controller>();
  c->AddState(0, "Run", Hold("run", "Legs", 2.0f));
  // No transition leads to this second state, and the layer begins in the first one added, so its
  // 4 never reaches the spine. If it did, the blend below would be 2.5 instead of 0.5.
  c->AddState(0, "RunSpine", Hold("base-spine", "Spine", 4.0f));
  auto both = std::make_shared<AnimationClip>("both", 1.0f);
  both->AddPositionKey("Spine", 0.0f, {1, 0, 0});
  // The 9 is there to be noticed: "Legs" is not in the upper layer's mask, so it must not show up
  // in the pose.
  both->AddPositionKey("Legs", 0.0f, {9, 0, 0});
  const int upper = c->AddLayer("Upper", 0.5f, {"Spine"});
  c->AddState(upper, "Aim", both);
  body.animator->SetController(c);
  body.Run(0.1);
  EXPECT_FLOAT_EQ(body.legsX(), 2.0f);   // the mask keeps the upper layer off the legs
  EXPECT_FLOAT_EQ(body.spineX(), 0.5f);  // half of the upper layer over the rest pose (0)
}

TEST(Animator, AnEmptyStateLetsTheLayersBelowShowThrough) {
  Body body;
  auto c = std::make_shared<Controller>();
  c->AddState(0, "Base", Hold("base", "Spine", 3.0f));
  const int upper = c->AddLayer("Upper", 1.0f, {"Spine"});
  // A state without a clip writes no bone at all. Even at full weight the layer leaves the 3 from
  // below alone instead of pulling the spine to 0.
  c->AddState(upper, "Empty", nullptr);
  body.animator->SetController(c);
  body.Run(0.1);
  EXPECT_FLOAT_EQ(body.spineX(), 3.0f);
}

TEST(Animator, AnAnyStateTransitionLeavesEveryStateButNotItself) {
  Body body;
  auto c = ShootingController();
  const int dead = c->AddParameter("death", Type::Bool);
  const int death = c->AddState(0, "Death", Ramp("death", "Spine", 1.0f), false);
  // The bool stays true, so the condition holds in every later frame as well. Without the rule
  // against entering itself, Death would restart each frame and the spine would never leave 0.
  c->AddAnyStateTransition(0, death, {{dead, Mode::If}}, 0.0f);
  body.animator->SetController(c);
  body.animator->SetTrigger("Fire");
  body.Run(0.1);
  body.animator->SetBool(dead, true);
  // Of these ten frames the first enters Death at its start and the other nine advance it by 0.05
  // each, which makes 0.45.
  body.Run(0.5);
  EXPECT_EQ(body.animator->currentStateHash(), Animator::StringToHash("Death"));
  EXPECT_NEAR(body.spineX(), 0.45f, 1e-4f);  // entered in the first frame, not restarted since
  body.Run(1.0);
  EXPECT_NEAR(body.spineX(), 1.0f, 1e-4f);  // a non-looping state holds its last pose
}

TEST(Animator, PlayJumpsToAPointOfAStateAndSpeedScalesTime) {
  Body body;
  auto c = std::make_shared<Controller>();
  c->AddState(0, "Idle", Ramp("idle", "Spine", 2.0f));
  body.animator->SetController(c);
  // The last argument is a fraction of the state: 0.25 of two seconds starts at 0.5 seconds. One
  // second at half speed adds another 0.5, so the state stands at 1 of 2 seconds, which is 0.5.
  body.animator->Play(Animator::StringToHash("Idle"), 0, 0.25f);
  body.animator->speed = 0.5f;
  body.Run(1.0);
  EXPECT_NEAR(body.animator->currentNormalizedTime(), 0.5f, 1e-4f);
  EXPECT_NEAR(body.spineX(), 0.5f, 1e-4f);
  ScopedLogCapture log;
  body.animator->Play(Animator::StringToHash("Nope"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Animator.Play: 'soldier' has no state"));
}

TEST(Animator, BonesBuiltAfterTheControllerWasSetAreFoundAtTheFirstFrame) {
  Engine engine;
  GameObject* root = engine.CreateObject("soldier");
  auto* animator = root->AddComponent<Animator>();
  animator->SetController(ShootingController());
  // The spine is created only after the controller was set, so binding bones at that moment alone
  // would miss it.
  GameObject* spine = engine.CreateObject("Spine", &root->transform());
  animator->Play(Animator::StringToHash("Shoot"));
  engine.Frame(0.05);
  EXPECT_FLOAT_EQ(spine->transform().localPosition().x, 1.0f);
}

TEST(Animator, ADestroyedBoneIsSkippedWhileTheRestAnimates) {
  Body body;
  auto c = std::make_shared<Controller>();
  auto both = std::make_shared<AnimationClip>("both", 1.0f);
  both->AddPositionKey("Spine", 0.0f, {1, 0, 0});
  both->AddPositionKey("Legs", 0.0f, {2, 0, 0});
  c->AddState(0, "Both", both);
  body.animator->SetController(c);
  body.Run(0.1);
  // The clip still has a track for the spine. That track must be passed over without disturbing
  // the one for the legs.
  body.engine.Destroy(body.spine);
  body.Run(0.2);
  EXPECT_FLOAT_EQ(body.legsX(), 2.0f);
}

TEST(Animator, HashesAreStableAndNeverZero) {
  EXPECT_EQ(Animator::StringToHash("IdleRifle"), Animator::StringToHash("IdleRifle"));
  EXPECT_NE(Animator::StringToHash("IdleRifle"), Animator::StringToHash("IdlePistol"));
  EXPECT_EQ(Animator::StringToHash(""), static_cast<int>(2166136261u));
  // The static_assert also requires that AnimatorHash can be evaluated at compile time.
  static_assert(AnimatorHash("a") != 0);
}

}  // namespace
}  // namespace engine
