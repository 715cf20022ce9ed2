// Endless rotation tweens stepped through a real engine.
#include <gtest/gtest.h>

#include "engine/anim/RotationTween.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/math/Rotation.h"

namespace engine {
namespace {

// Angle turned about the object's local Y, recovered from the rotation (0..360).
float Yaw(GameObject& object) { return object.transform().localEulerAngles().y; }

void Step(Engine& engine, double seconds, double dt) {
  const auto frames = static_cast<int>(seconds / dt + 0.5);
  for (int i = 0; i < frames; ++i) engine.Frame(dt);
}

TEST(RotationTween, ALinearTurnAfterOneCycleIsTheEndValueAtAnyFrameRate) {
  for (double dt : {0.1, 0.15, 0.02, 0.3}) {
    Engine engine;
    GameObject* chest = engine.CreateObject("chest");
    RotationTween::RotateForever(*chest, {0, 90, 0}, 1.2f, Ease::Linear);
    Step(engine, 1.2, dt);
    EXPECT_NEAR(Yaw(*chest), 90.0f, 1e-2f) << "dt " << dt;
    Step(engine, 1.8, dt);  // 2.5 cycles in all, each continuing where the last ended
    EXPECT_NEAR(Yaw(*chest), 225.0f, 1e-2f) << "dt " << dt;
  }
}

TEST(RotationTween, AFullTurnComesBackToTheStartAndKeepsGoing) {
  Engine engine;
  GameObject* chest = engine.CreateObject("chest");
  chest->transform().SetLocalEulerAngles({0, 30, 0});
  auto* tween = RotationTween::RotateForever(*chest, {0, 360, 0}, 10.0f);
  Step(engine, 10.0, 0.1);
  EXPECT_NEAR(math::Angle(chest->transform().localRotation(), math::Euler(0, 30, 0)), 0.0f, 0.05f);
  EXPECT_EQ(tween->completedCycles(), 1);
  Step(engine, 2.5, 0.1);
  EXPECT_NEAR(Yaw(*chest), 120.0f, 0.05f);
}

TEST(RotationTween, InOutBackPullsBackFirstOvershootsLastAndLandsOnTheTurn) {
  Engine engine;
  GameObject* barrel = engine.CreateObject("barrel");
  RotationTween::RotateForever(*barrel, {0, 90, 0}, 1.0f, Ease::InOutBack);
  Step(engine, 0.1, 0.05);
  EXPECT_GT(Yaw(*barrel), 300.0f);  // a little below 0
  Step(engine, 0.8, 0.05);
  EXPECT_GT(Yaw(*barrel), 90.5f);
  Step(engine, 0.1, 0.05);
  EXPECT_NEAR(Yaw(*barrel), 90.0f, 1e-2f);
}

TEST(RotationTween, ChangingTheEndValueRestartsTheCycleFromTheCurrentAngle) {
  Engine engine;
  GameObject* barrel = engine.CreateObject("barrel");
  auto* tween = RotationTween::RotateForever(*barrel, {0, 360, 0}, 4.5f);
  Step(engine, 0.5, 0.1);
  const float before = Yaw(*barrel);
  EXPECT_NEAR(before, 40.0f, 1e-2f);
  tween->ChangeEndValue({0, 360, 0}, 0.5f);  // the weapon starts firing
  Step(engine, 0.1, 0.1);
  EXPECT_NEAR(Yaw(*barrel), before + 72.0f, 1e-2f);
  Step(engine, 0.4, 0.1);
  EXPECT_NEAR(Yaw(*barrel), before, 0.05f);
  EXPECT_FLOAT_EQ(tween->cycleSeconds(), 0.5f);
}

TEST(RotationTween, TheTurnAddsToRotationsMadeByOtherCode) {
  Engine engine;
  GameObject* prop = engine.CreateObject("prop");
  RotationTween::RotateForever(*prop, {0, 90, 0}, 1.0f);
  Step(engine, 0.5, 0.1);
  prop->transform().Rotate(Vector3{0, 10, 0});
  Step(engine, 0.5, 0.1);
  EXPECT_NEAR(Yaw(*prop), 100.0f, 1e-2f);
}

TEST(RotationTween, PausingHoldsAndKillingStopsForGood) {
  Engine engine;
  GameObject* prop = engine.CreateObject("prop");
  auto* tween = RotationTween::RotateForever(*prop, {0, 90, 0}, 1.0f);
  Step(engine, 0.5, 0.1);
  tween->Pause();
  Step(engine, 0.5, 0.1);
  EXPECT_NEAR(Yaw(*prop), 45.0f, 1e-2f);
  tween->Play();
  Step(engine, 0.2, 0.1);
  EXPECT_NEAR(Yaw(*prop), 63.0f, 1e-2f);
  Handle<RotationTween> handle(tween);
  tween->Kill();
  Step(engine, 0.5, 0.1);
  EXPECT_FALSE(handle);
  EXPECT_NEAR(Yaw(*prop), 63.0f, 1e-2f);
}

TEST(RotationTween, ANonPositiveCycleIsRaisedAndLogged) {
  Engine engine;
  ScopedLogCapture log;
  auto* tween = RotationTween::RotateForever(*engine.CreateObject("prop"), {0, 90, 0}, 0.0f);
  EXPECT_FLOAT_EQ(tween->cycleSeconds(), 0.01f);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "RotationTween: a cycle of"));
}

}  // namespace
}  // namespace engine
