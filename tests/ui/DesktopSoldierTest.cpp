// The desktop keys and mouse drive a real soldier (movement and look on the real
// physics) exactly as far as the matching touches do.
#include <gtest/gtest.h>

#include "tests/player/TestSoldier.h"
#include "tests/ui/RoomUIFixture.h"

using engine::KeyCode;
using engine::Vector2;
using engine::Vector3;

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

  testing_support::TestSoldier soldier;
};

TEST_F(DesktopSoldier, KeysAndMouseMoveAndTurnTheSoldierLikeTheJoystickAndTheLookDrag) {
  Build();
  testing_support::AddBlock(engine, "Ground", {0.0f, -0.5f, 0.0f}, {400.0f, 1.0f, 400.0f});
  soldier = testing_support::BuildTestSoldier(engine, {0.0f, 0.0f, 0.0f});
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
