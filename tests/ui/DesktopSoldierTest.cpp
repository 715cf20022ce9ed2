// The desktop keys and mouse drive a real soldier (movement and look on the real
// physics) exactly as far as the matching touches do.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Camera.h"
#include "player/FPSController.h"
#include "player/FPSMouseLook.h"
#include "tests/ui/RoomUIFixture.h"

using engine::KeyCode;
using engine::Vector2;
using engine::Vector3;

namespace {

// A soldier shaped like the game's: a capsule 2 high on its root, the body turned
// by the look on the root, the camera on a rig at eye height.
struct Soldier {
  engine::GameObject* root = nullptr;
  FPSMouseLook* bodyLook = nullptr;
  Vector3 position() const { return root->transform().position(); }
};

Soldier BuildSoldier(engine::Engine& engine) {
  Soldier soldier;
  engine::Engine::BuildScope scope(engine);
  soldier.root = engine.CreateObject("Soldier");
  soldier.root->tag = "Player";
  soldier.root->layer = engine::LayerMask::kIgnoreRaycastLayer;
  auto* capsule = soldier.root->AddComponent<engine::CharacterController>();
  capsule->SetHeight(2.0f);
  capsule->SetRadius(0.4f);
  capsule->SetCenter({0.0f, 1.0f, 0.0f});
  soldier.bodyLook = soldier.root->AddComponent<FPSMouseLook>();
  soldier.bodyLook->axes = FPSMouseLook::RotationAxes::MouseX;
  engine::GameObject* rig = engine.CreateObject("FirstPersonView", &soldier.root->transform());
  rig->transform().SetLocalPosition({0.0f, 1.7f, 0.0f});
  engine::GameObject* camera = engine.CreateObject("PlayerCamera", &rig->transform());
  camera->AddComponent<engine::Camera>();
  camera->AddComponent<FPSMouseLook>()->axes = FPSMouseLook::RotationAxes::MouseY;
  auto* controller = soldier.root->AddComponent<FPSController>();
  controller->firstPersonView = &rig->transform();
  controller->playerCamera = &camera->transform();
  return soldier;
}

}  // namespace

class DesktopSoldier : public RoomUIFixture {
 protected:
  // Where the soldier stands and faces after `frames` frames of some input, from rest.
  struct Result {
    Vector3 travel;
    float yaw;
  };
  Result Measure(const std::function<void()>& press, const std::function<void()>& eachFrame,
                 const std::function<void()>& release, int frames) {
    const Vector3 start = soldier.position();
    const float startYaw = soldier.bodyLook->rotationX;
    press();
    for (int i = 0; i < frames; ++i) {
      eachFrame();
      Frames(1);
    }
    Result result{soldier.position() - start, soldier.bodyLook->rotationX - startYaw};
    release();
    Frames(30);  // comes to rest
    return result;
  }

  Soldier soldier;
};

TEST_F(DesktopSoldier, KeysAndMouseMoveAndTurnTheSoldierLikeTheJoystickAndTheLookDrag) {
  Build();
  engine::GameObject* ground = engine.CreateObject("Ground");
  ground->transform().SetPosition({0.0f, -0.5f, 0.0f});
  ground->AddComponent<engine::BoxCollider>()->SetSize({400.0f, 1.0f, 400.0f});
  soldier = BuildSoldier(engine);
  Frames(20);
  engine::Screen::Of(engine).SetLockState(engine::CursorLockMode::Locked);

  const Result keys = Measure(
      [&] {
        input().PressKey(KeyCode::W);
        input().PressKey(KeyCode::D);
      },
      [&] {
        input().AddMouseMotion({11.0f, 0.0f});
      },
      [&] {
        input().ReleaseKey(KeyCode::W);
        input().ReleaseKey(KeyCode::D);
      },
      40);

  // The same with fingers: the knob pushed to the corner of its ring, and a drag
  // of 11 px every frame on the right half (which starts a frame later, as the
  // finger's first frame only grabs).
  Vector2 look{800.0f, 300.0f};
  const Result touches = Measure(
      [&] {
        input().BeginTouch(1, {140, 140});
        input().BeginTouch(2, look);
        Frames(1);
        input().MoveTouch(1, {215, 215});
      },
      [&] {
        look.x += 11.0f;
        input().MoveTouch(2, look);
      },
      [&] {
        input().EndTouch(1, {215, 215});
        input().CancelTouch(2);
      },
      40);

  EXPECT_GT(glm::length(keys.travel), 5.0f) << "the soldier walked";
  EXPECT_NEAR(glm::length(keys.travel), glm::length(touches.travel), 0.05f);
  EXPECT_GT(keys.yaw, 10.0f) << "the soldier turned";
  EXPECT_NEAR(keys.yaw, touches.yaw, 0.01f);
}
