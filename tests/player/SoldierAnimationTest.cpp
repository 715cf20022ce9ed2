// The third-person body on the humanoid rig and the soldier's animator controller,
// stepped at 60 frames per second: walk and strafe parameters from the movement,
// weapon poses, reloads, the jump, the aim of the spine, the flinch and the death.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/HumanoidRig.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "player/FPSController.h"
#include "player/FPSMouseLook.h"
#include "player/SoldierAnimation.h"
#include "player/SoldierAnimationSetup.h"
#include "rules/Politicians.h"
#include "scenery/MatchTemplates.h"

using engine::Vector3;
namespace math = engine::math;

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct BodyFixture : ::testing::Test {
  engine::Engine engine;
  engine::GameObject* root = nullptr;
  engine::GameObject* model = nullptr;
  engine::Transform* camera = nullptr;
  engine::Animator* animator = nullptr;
  SoldierAnimation* body = nullptr;
  SoldierAnimation::HeldWeapon held;
  int rifle = 0, pistol = 0, knife = 0;  // identities of three weapons

  void SetUp() override {
    engine::Engine::BuildScope scope(engine);
    root = engine.CreateObject("Soldier");
    model = engine.CreateObject("Model", &root->transform());
    engine::HumanoidRig::Build(*model);
    engine::GameObject* eyes = engine.CreateObject("PlayerCamera", &root->transform());
    eyes->transform().SetLocalPosition({0.0f, 1.7f, 0.0f});
    camera = &eyes->transform();
    held = {&rifle, 0};
    body = AddSoldierAnimation(*model, *camera, [this] { return held; });
    animator = model->GetComponent<engine::Animator>();
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Frame(kFrame);
  }
  bool Bool(const char* name) const { return animator->GetBool(name); }
  // Moves the root at a world velocity for a while, as the position playback does.
  void Move(const Vector3& velocity, int frames) {
    body->isMoving = true;
    for (int i = 0; i < frames; ++i) {
      root->transform().Translate(velocity * static_cast<float>(kFrame));
      Step();
    }
  }
};

}  // namespace

using SoldierBody = BodyFixture;

TEST_F(SoldierBody, WalkingAndStrafingSetTheParametersOfTheCurrentMovementState) {
  struct Case {
    const char* name;
    int movementState;
    Vector3 velocity;
    const char* expectedOn;
    float expectedSpeed;
  };
  const float travel = 9.0f * 0.15f * 0.61f;  // 9 units per second over a 0.15 s sample
  const std::vector<Case> cases = {
      {"forward", 0, {0, 0, 9}, "RunForward", travel},
      {"backward plays the run backwards", 0, {0, 0, -9}, "RunForward", -travel},
      {"strafing right at full speed", 0, {9, 0, 0}, "RunRight", travel},
      {"strafing left", 1, {-9, 0, 0}, "RunLeft", travel},
      {"strafing right crouched", 2, {9, 0, 0}, "CrouchRight", travel},
  };
  body->Setup();
  const char* all[] = {"RunForward", "RunLeft", "RunRight", "CrouchForward", "CrouchLeft", "CrouchRight"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    body->movementState = c.movementState;
    Move(c.velocity, 40);
    for (const char* name : all) EXPECT_EQ(Bool(name), std::string(name) == c.expectedOn) << name;
    EXPECT_NEAR(animator->GetFloat("Speed"), c.expectedSpeed, 0.01f);
    EXPECT_EQ(Bool("IdleCrouch"), c.movementState == 2);
    body->isMoving = false;
    Step(12);
    for (const char* name : all) EXPECT_FALSE(Bool(name)) << "standing still clears " << name;
    EXPECT_TRUE(Bool("IdleRifle"));
  }
}

TEST_F(SoldierBody, InTheAirOnlyTheJumpIsSetAndOnALadderTheWalkStays) {
  body->Setup();
  body->movementState = 0;
  Move({0, 0, 9}, 20);
  ASSERT_TRUE(Bool("RunForward"));
  body->movementState = 4;  // on a ladder
  Move({0, 5, 0}, 20);
  EXPECT_TRUE(Bool("RunForward")) << "no walk parameter changes on a ladder";
  body->movementState = 3;
  Step();
  EXPECT_TRUE(Bool("jump"));
  EXPECT_TRUE(Bool("RunForward"));
  body->movementState = 0;
  Step();
  EXPECT_FALSE(Bool("jump"));
}

TEST_F(SoldierBody, WeaponChangesSwitchTheIdlePoseAndReloadsPlayAtTheWantedLength) {
  body->Setup();
  Step();
  EXPECT_TRUE(Bool("IdleRifle"));
  animator->SetFloat("RelaodTime", 7.0f);
  body->PlayReloadAnimation(2.167f / 2.0f);
  EXPECT_NEAR(animator->GetFloat("RelaodTime"), 2.0f, 1e-5f) << "twice the nominal speed";
  EXPECT_TRUE(animator->IsTriggerSet(engine::Animator::StringToHash("ReloadRifle")));
  Step(5);

  held = {&pistol, 1};
  Step();
  EXPECT_EQ(body->weaponState, 1);
  EXPECT_FALSE(Bool("IdleRifle"));
  EXPECT_TRUE(Bool("IdlePistol"));
  body->PlayFireAnimation();
  EXPECT_TRUE(body->isFiring);

  held = {&knife, 2};
  Step();
  EXPECT_FALSE(Bool("IdlePistol"));
  EXPECT_TRUE(Bool("IdleKnife"));
  EXPECT_FALSE(body->isFiring) << "a pose change clears the firing flag";
  body->PlayReloadAnimation(1.0f);
  EXPECT_FALSE(animator->IsTriggerSet(engine::Animator::StringToHash("ReloadRifle")));
  EXPECT_FALSE(animator->IsTriggerSet(engine::Animator::StringToHash("ReloadPistol")));
  EXPECT_FLOAT_EQ(animator->GetFloat("RelaodTime"), 0.0f) << "the knife has no reload";
}

TEST_F(SoldierBody, AfterCalibrationTheUpperSpineFollowsTheCameraAndTheLowerOneOnlyInPart) {
  body->Setup();
  Step(2);
  camera->SetLocalRotation(math::Euler(-40.0f, 0.0f, 0.0f));  // looking up
  Step();
  EXPECT_FLOAT_EQ(body->startParentRotationQ.w, 1.0f) << "before calibration the spine is left to the animation";
  Step(10);
  ASSERT_LT(glm::dot(body->startParentRotationQ, math::kIdentity), 0.999999f) << "calibrated after 0.15 s";
  const Vector3 upper = body->spine2->forward();
  const Vector3 lower = body->spine1->forward();
  camera->SetLocalRotation(math::kIdentity);
  Step(2);
  const float upperTurn = math::Angle(upper, body->spine2->forward());
  const float lowerTurn = math::Angle(lower, body->spine1->forward());
  EXPECT_GT(upperTurn, 20.0f);
  EXPECT_GT(lowerTurn, 3.0f);
  EXPECT_LT(lowerTurn, upperTurn * 0.6f) << "the lower spine follows a third of the vertical aim";
}

TEST_F(SoldierBody, AHitFlinchesTheUpperSpineAndASecondHitRestartsFromTheCurrentBend) {
  body->Setup();
  Step(12);
  engine::Random::Global().Seed(7);
  body->DoHitMovement();
  const engine::Vector2 target = body->hitPosition;
  ASSERT_GT(math::Magnitude(target), 1.0f);
  EXPECT_GE(target.x, -15.0f);
  EXPECT_LT(target.x, 15.0f);
  Step(3);
  const engine::Vector2 bend = body->currentHitPosition;
  EXPECT_GT(math::Magnitude(bend), 0.3f * math::Magnitude(target));

  body->DoHitMovement();
  // The routine takes its first step at once, from the current bend towards the new target.
  const engine::Vector2 expected = bend + (body->hitPosition - bend) * (19.0f / 60.0f);
  EXPECT_NEAR(body->currentHitPosition.x, expected.x, 1e-4f) << "the new flinch starts from the current bend";
  EXPECT_NEAR(body->currentHitPosition.y, expected.y, 1e-4f);
  Step(90);
  EXPECT_LT(math::Magnitude(body->currentHitPosition), 0.3f) << "and comes back upright";
  EXPECT_FALSE(body->IsRoutineRunning("HitMovement"));
}

TEST_F(SoldierBody, TheDeathClearsTheWalkAndThePoseAndHidesTheBodyAfterItsAnimation) {
  body->Setup();
  body->movementState = 0;
  Move({0, 0, 9}, 20);
  body->PlayKillAnimation();
  EXPECT_TRUE(Bool("death"));
  EXPECT_FALSE(Bool("RunForward"));
  EXPECT_FALSE(Bool("IdleRifle"));
  body->isMoving = false;
  Step(72);  // 1.2 s
  EXPECT_TRUE(model->activeSelf());
  EXPECT_EQ(animator->currentStateHash(0), engine::Animator::StringToHash("Death"));
  Step(6);
  EXPECT_FALSE(model->activeSelf()) << "hidden 1.267 s after death";
}

TEST_F(SoldierBody, ABodyWithoutTheRigIsReportedAndLeftUnanimated) {
  engine::ScopedLogCapture capture;
  engine::GameObject* plain = engine.CreateObject("Plain");
  EXPECT_EQ(AddSoldierAnimation(*plain, *camera, [this] { return held; }), nullptr);
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "has no humanoid rig"));
}

TEST_F(SoldierBody, TheOwnersBodyThatNeverRanSetupStillPlaysTheDeath) {
  Step();
  body->PlayKillAnimation();
  EXPECT_TRUE(Bool("death"));
  Step(80);
  EXPECT_FALSE(model->activeSelf());
}

TEST(SoldierTemplateWiring, EverySoldierCarriesItsMovementAndAnAnimatedBody) {
  engine::Engine engine;
  RegisterMatchTemplates(engine);
  for (const Politician& politician : kPoliticians) {
    SCOPED_TRACE(std::string(politician.templateName));
    engine::GameObject* root =
        engine.Instantiate(std::string(politician.templateName), {0.0f, 0.0f, 0.0f}, math::kIdentity);
    ASSERT_NE(root, nullptr);
    auto* movement = root->GetComponent<FPSController>();
    ASSERT_NE(movement, nullptr);
    EXPECT_NE(movement->playerCamera, nullptr);
    EXPECT_NE(movement->firstPersonView, nullptr);
    int bodyTurns = 0;
    for (FPSMouseLook* look : root->GetComponents<FPSMouseLook>()) {
      bodyTurns += look->axes == FPSMouseLook::RotationAxes::MouseX;
    }
    EXPECT_EQ(bodyTurns, 1) << "one look turns the body";
    auto* animation = root->GetComponentInChildren<SoldierAnimation>(true);
    ASSERT_NE(animation, nullptr);
    EXPECT_NE(animation->gameObject().GetComponent<engine::Animator>(), nullptr);
    EXPECT_NE(animation->spine1, nullptr);
    EXPECT_EQ(animation->playerCamera, movement->playerCamera);
    engine.Destroy(root);
    engine.Frame(kFrame);
  }
}
