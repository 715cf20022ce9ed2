// Fingers on a real window (under Xvfb in the tests): the window system's own
// finger events, pushed into its event queue and read by its frame loop, drive a real
// soldier on real physics. Three fingers at once move, turn and fire; a finger
// that slides off the fire button keeps it until it lifts; a finger lifted
// without its last motion, and fingers the system takes away (the window loses
// the focus, as when a call comes in), leave nothing held.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SystemEvents.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "player/FPSController.h"
#include "player/FPSMouseLook.h"
#include "tests/ui/RoomUIFixture.h"

using engine::Vector2;
using engine::Vector3;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

using engine::FingerAction;

// Posts one finger event at a point of the window (pixels, bottom-left origin).
void PushFinger(FingerAction action, int64_t finger, Vector2 at) {
  const Vector2 fraction{at.x / static_cast<float>(kWidth), 1.0f - at.y / static_cast<float>(kHeight)};
  ASSERT_TRUE(engine::PostFinger(action, finger, fraction));
}

}  // namespace

class FingersOnTheWindow : public RoomUIFixture {
 protected:
  void SetUp() override {
    renderer_ = engine::Renderer::Open(engine, {"touch test", kWidth, kHeight, false, false});
    if (renderer_ == nullptr) GTEST_SKIP() << "no display: run under xvfb-run";
    Build(kWidth, kHeight);
    engine::GameObject* ground = engine.CreateObject("Ground");
    ground->transform().SetPosition({0.0f, -0.5f, 0.0f});
    ground->AddComponent<engine::BoxCollider>()->SetSize({400.0f, 1.0f, 400.0f});
    BuildSoldier();
    Frames(20);
    GameSettings::mobileFiring = false;
  }

  // A soldier like the game's: a capsule 2 high, the body turned by the look, the
  // camera on a rig at eye height.
  void BuildSoldier() {
    engine::Engine::BuildScope scope(engine);
    root_ = engine.CreateObject("Soldier");
    root_->tag = "Player";
    root_->layer = engine::LayerMask::kIgnoreRaycastLayer;
    auto* capsule = root_->AddComponent<engine::CharacterController>();
    capsule->SetHeight(2.0f);
    capsule->SetRadius(0.4f);
    capsule->SetCenter({0.0f, 1.0f, 0.0f});
    bodyLook_ = root_->AddComponent<FPSMouseLook>();
    bodyLook_->axes = FPSMouseLook::RotationAxes::MouseX;
    engine::GameObject* rig = engine.CreateObject("FirstPersonView", &root_->transform());
    rig->transform().SetLocalPosition({0.0f, 1.7f, 0.0f});
    engine::GameObject* camera = engine.CreateObject("PlayerCamera", &rig->transform());
    camera->AddComponent<engine::Camera>();
    camera->AddComponent<FPSMouseLook>()->axes = FPSMouseLook::RotationAxes::MouseY;
    auto* controller = root_->AddComponent<FPSController>();
    controller->firstPersonView = &rig->transform();
    controller->playerCamera = &camera->transform();
  }

  Vector3 position() const { return root_->transform().position(); }
  float yaw() const { return bodyLook_->rotationX; }
  Vector2 FireCentre() const { return ui->fireButton.background->rectTransform().screenRect().center(); }
  bool Firing() const { return GameSettings::mobileFiring; }

  engine::Renderer* renderer_ = nullptr;
  engine::GameObject* root_ = nullptr;
  FPSMouseLook* bodyLook_ = nullptr;
};

TEST_F(FingersOnTheWindow, ThreeFingersMoveTurnAndFireAtOnce) {
  const Vector3 start = position();
  const float startYaw = yaw();
  Vector2 look{800.0f, 420.0f};
  PushFinger(FingerAction::Down, 11, {140, 140});  // the joystick
  PushFinger(FingerAction::Down, 12, look);        // the look area
  PushFinger(FingerAction::Down, 13, FireCentre());
  Frames(2);
  PushFinger(FingerAction::Move, 11, {215, 215});  // the knob to the corner of its ring
  for (int i = 0; i < 40; ++i) {
    look.x += 11.0f;
    PushFinger(FingerAction::Move, 12, look);
    Frames(1);
    if (i == 20) {
      EXPECT_TRUE(Firing()) << "the trigger is held while the others move and look";
    }
  }
  EXPECT_GT(glm::length(position() - start), 3.0f) << "the soldier walked";
  EXPECT_GT(yaw() - startYaw, 10.0f) << "the soldier turned right";
  EXPECT_TRUE(Firing());

  PushFinger(FingerAction::Up, 13, FireCentre());
  Frames(2);
  EXPECT_FALSE(Firing()) << "the fire finger lifted";
  const float turned = yaw();
  PushFinger(FingerAction::Up, 12, look);
  PushFinger(FingerAction::Up, 11, {215, 215});
  Frames(30);
  const Vector3 rest = position();
  Frames(10);
  EXPECT_LT(glm::length(position() - rest), 0.01f) << "the joystick finger lifted: the soldier stands";
  EXPECT_NEAR(yaw(), turned, 2.0f) << "the look finger lifted: no more turning than the flick's momentum";
}

TEST_F(FingersOnTheWindow, AFingerSlidingOffTheFireButtonKeepsFiringUntilItLifts) {
  PushFinger(FingerAction::Down, 21, FireCentre());
  Frames(2);
  ASSERT_TRUE(Firing());
  PushFinger(FingerAction::Move, 21, FireCentre() + Vector2(-300.0f, 250.0f));  // well off the plate
  Frames(3);
  EXPECT_TRUE(Firing()) << "the button belongs to the finger that took it";
  // Another finger landing where the first one now is does not take the trigger away.
  PushFinger(FingerAction::Down, 22, FireCentre() + Vector2(-300.0f, 250.0f));
  PushFinger(FingerAction::Up, 22, FireCentre() + Vector2(-300.0f, 250.0f));
  Frames(3);
  EXPECT_TRUE(Firing());
  PushFinger(FingerAction::Up, 21, FireCentre() + Vector2(-300.0f, 250.0f));
  Frames(2);
  EXPECT_FALSE(Firing());
}

TEST_F(FingersOnTheWindow, TouchesLiftedWithoutTheirLastMotionOrTakenByTheSystemLeaveNothingHeld) {
  // Lifted somewhere else than the last motion said: the stick and the trigger let go.
  PushFinger(FingerAction::Down, 31, {140, 140});
  PushFinger(FingerAction::Down, 32, FireCentre());
  Frames(2);
  PushFinger(FingerAction::Move, 31, {215, 140});
  Frames(5);
  EXPECT_GT(GameSettings::moveDirection.x, 0.5f);
  PushFinger(FingerAction::Up, 31, {400, 500});
  PushFinger(FingerAction::Up, 32, {900, 600});
  Frames(2);
  EXPECT_EQ(GameSettings::moveDirection, Vector2(0.0f));
  EXPECT_FALSE(Firing());

  // Fingers down, then the system takes the window's focus: every touch is cancelled.
  PushFinger(FingerAction::Down, 33, {140, 140});
  PushFinger(FingerAction::Down, 34, FireCentre());
  Frames(2);
  PushFinger(FingerAction::Move, 33, {215, 215});
  Frames(5);
  ASSERT_TRUE(Firing());
  const Vector3 walking = position();
  Frames(5);
  ASSERT_GT(glm::length(position() - walking), 0.1f);
  ASSERT_TRUE(engine::PostFocusLost());
  Frames(30);
  EXPECT_FALSE(Firing()) << "the trigger let go";
  EXPECT_EQ(GameSettings::moveDirection, Vector2(0.0f));
  const Vector3 rest = position();
  Frames(10);
  EXPECT_LT(glm::length(position() - rest), 0.01f) << "the soldier stopped";
  // The cancelled fingers' late lifts change nothing, and a new finger works again.
  PushFinger(FingerAction::Up, 33, {215, 215});
  PushFinger(FingerAction::Up, 34, FireCentre());
  PushFinger(FingerAction::Down, 35, FireCentre());
  Frames(2);
  EXPECT_TRUE(Firing());
  PushFinger(FingerAction::Up, 35, FireCentre());
  Frames(2);
  EXPECT_FALSE(Firing());
}
