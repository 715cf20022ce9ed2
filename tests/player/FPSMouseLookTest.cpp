// The look of the body and the camera, the recoil kick and the welcome camera's
// flight and orbit, on a real engine stepped at 60 frames per second.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "player/FPSMouseLook.h"
#include "rules/GameSettings.h"

using engine::Engine;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using Axes = FPSMouseLook::RotationAxes;
namespace math = engine::math;

namespace {

constexpr double kFrame = 1.0 / 60.0;

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
  EXPECT_LT(math::Distance(actual, expected), tolerance)
      << "actual (" << actual.x << ", " << actual.y << ", " << actual.z << ") expected (" << expected.x << ", "
      << expected.y << ", " << expected.z << ")";
}

void ExpectSameRotation(const Quaternion& actual, const Quaternion& expected) {
  ExpectNear(actual * math::kForward, expected * math::kForward);
  ExpectNear(actual * math::kUp, expected * math::kUp);
}

struct LookFixture : ::testing::Test {
  Engine engine;

  void SetUp() override { ResetSettings(); }
  void TearDown() override { ResetSettings(); }
  static void ResetSettings() {
    GameSettings::lookDirection = {0.0f, 0.0f};
    GameSettings::currentFOV = GameSettings::defaultFOV;
    GameSettings::menuOpened = false;
  }
  FPSMouseLook* AddLook(Axes axes, const Quaternion& localRotation = math::kIdentity) {
    GameObject* object = engine.CreateObject("Look");
    object->transform().SetLocalRotation(localRotation);
    auto* look = object->AddComponent<FPSMouseLook>();
    look->axes = axes;
    return look;
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Frame(kFrame);
  }
};

}  // namespace

TEST(FPSMouseLookClampAngle, WrapsOneTurnBeyondPlusOrMinus360ThenClamps) {
  struct Case {
    float angle, min, max, expected;
  };
  const std::vector<Case> cases = {
      {361.0f, -360.0f, 360.0f, 1.0f},  {-361.0f, -360.0f, 360.0f, -1.0f}, {360.0f, -360.0f, 360.0f, 360.0f},
      {-400.0f, -60.0f, 60.0f, -40.0f}, {725.0f, -360.0f, 360.0f, 360.0f}, {70.0f, -60.0f, 60.0f, 60.0f},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(FPSMouseLook::ClampAngle(c.angle, c.min, c.max), c.expected) << "angle " << c.angle;
  }
}

using MouseLook = LookFixture;

TEST_F(MouseLook, TheLookTurnsByInputTimesSensitivityScaledByTheFieldOfViewWithinItsLimits) {
  struct Case {
    std::string name;
    Axes axes;
    float start, input, fov;
    bool menu;
    float expected;
  };
  const std::vector<Case> cases = {
      {"a body turns 3 degrees for an input of 2", Axes::MouseX, 0.0f, 2.0f, 60.0f, false, 3.0f},
      {"a scope at 20 degrees turns a third as fast", Axes::MouseX, 0.0f, 2.0f, 20.0f, false, 1.0f},
      {"a yaw past 360 wraps instead of stopping", Axes::MouseX, 359.0f, 2.0f, 60.0f, false, 2.0f},
      {"a yaw past -360 wraps instead of stopping", Axes::MouseX, -359.0f, -2.0f, 60.0f, false, -2.0f},
      {"a camera tilts 3 degrees for an input of 2", Axes::MouseY, 0.0f, 2.0f, 60.0f, false, 3.0f},
      {"a scoped camera tilts a third as fast", Axes::MouseY, 0.0f, -2.0f, 20.0f, false, -1.0f},
      {"a pitch stops at 60", Axes::MouseY, 59.0f, 2.0f, 60.0f, false, 60.0f},
      {"a pitch stops at -60", Axes::MouseY, -59.0f, -2.0f, 60.0f, false, -60.0f},
      {"an open menu freezes the look", Axes::MouseX, 10.0f, 2.0f, 60.0f, true, 10.0f},
  };
  const Quaternion spawnRotation = math::Euler(0.0f, 30.0f, 0.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FPSMouseLook* look = AddLook(c.axes, spawnRotation);
    float& angle = c.axes == Axes::MouseX ? look->rotationX : look->rotationY;
    angle = c.start;
    look->currentSensitivityX = 3.0f;  // stale: the player's sensitivity is read again
    GameSettings::lookDirection = {c.input, c.input};
    GameSettings::currentFOV = c.fov;
    GameSettings::menuOpened = c.menu;

    Step();

    EXPECT_NEAR(angle, c.expected, 1e-4f);
    const Quaternion rotation = look->transform().localRotation();
    if (c.menu) {
      ExpectSameRotation(rotation, spawnRotation);
      continue;
    }
    EXPECT_FLOAT_EQ(look->currentSensitivityX, 1.5f);
    ExpectSameRotation(look->originalRotation, spawnRotation);
    if (c.axes == Axes::MouseX) {
      ExpectSameRotation(rotation, spawnRotation * math::AngleAxis(c.expected, math::kUp));
      EXPECT_FLOAT_EQ(look->rotationY, 0.0f);
    } else {
      ExpectSameRotation(rotation, spawnRotation * math::AngleAxis(-c.expected, math::kRight));
      EXPECT_GT(look->transform().forward().y * c.expected, 0.0f) << "a positive pitch looks up";
      EXPECT_FLOAT_EQ(look->rotationX, 0.0f);
    }
  }
}

TEST_F(MouseLook, AShotDuringARunningKickRestartsItsRampFromZeroAndTheViewStaysRaised) {
  FPSMouseLook* camera = AddLook(Axes::MouseY);
  Step();
  camera->Recoil();
  EXPECT_TRUE(camera->doingRecoil);
  EXPECT_NEAR(camera->rotationY, 0.0375f, 1e-4f) << "the first kick lands at once: a quarter of the way to 0.15";
  Step();  // kicks 0.065625: again a quarter of what is left
  EXPECT_NEAR(camera->tempRecoil, 0.065625f, 1e-4f);
  EXPECT_NEAR(camera->rotationY, 0.103125f, 1e-4f);

  camera->Recoil();
  EXPECT_FLOAT_EQ(camera->tempRecoil, 0.0f);
  Step();
  EXPECT_NEAR(camera->tempRecoil, 0.0375f, 1e-4f) << "the ramp restarts from 0";
  EXPECT_NEAR(camera->rotationY, 0.140625f, 1e-4f) << "one kick per frame, not two";

  Step(3);  // 0.065625, 0.08671875, 0.10253906: within 0.05 of 0.15, the kick settles
  EXPECT_TRUE(camera->doingRecoil);
  const float raised = 0.140625f + 0.065625f + 0.08671875f + 0.10253906f;
  EXPECT_NEAR(camera->rotationY, raised, 1e-4f);
  Step();
  EXPECT_FALSE(camera->doingRecoil);
  Step(30);
  EXPECT_NEAR(camera->rotationY, raised, 1e-4f);
  ExpectSameRotation(camera->transform().localRotation(), math::AngleAxis(-raised, math::kRight));
}

namespace {

// Fires in its update of one chosen frame, as a weapon does.
class ShotInUpdate : public engine::Component {
 public:
  FPSMouseLook* camera = nullptr;
  bool fireThisFrame = false;
  void Update() override {
    if (!fireThisFrame) return;
    fireThisFrame = false;
    camera->Recoil();
  }
};

}  // namespace

TEST_F(MouseLook, TheCameraShowsTheKickInTheFrameOfTheShot) {
  FPSMouseLook* camera = AddLook(Axes::MouseY);
  auto* weapon = engine.CreateObject("Weapon")->AddComponent<ShotInUpdate>();
  weapon->camera = camera;
  Step();
  weapon->fireThisFrame = true;
  Step();
  EXPECT_NEAR(camera->rotationY, 0.0375f, 1e-4f);
  EXPECT_GT(camera->transform().forward().y, 0.0f) << "the look step of the shot's frame tilts the camera up";
}

TEST_F(MouseLook, ASustainedBurstRaisesThePitchUntilTheLimitOf60) {
  FPSMouseLook* camera = AddLook(Axes::MouseY);
  Step();
  float previous = camera->rotationY;
  for (int frame = 0; frame < 1500; ++frame) {
    if (frame % 3 == 0) camera->Recoil();
    Step();
    ASSERT_GE(camera->rotationY, previous) << "frame " << frame;
    ASSERT_LE(camera->rotationY, 60.0f) << "frame " << frame;
    previous = camera->rotationY;
  }
  EXPECT_FLOAT_EQ(camera->rotationY, 60.0f);
  ExpectSameRotation(camera->transform().localRotation(), math::AngleAxis(-60.0f, math::kRight));
}

namespace {

struct WelcomeCameraFixture : LookFixture {
  FPSMouseLook* camera = nullptr;
  GameObject* killer = nullptr;
  GameObject* sounds = nullptr;  // the child the match controller hands over

  void SetUp() override {
    LookFixture::SetUp();
    camera = AddLook(Axes::MouseOrbit);
    killer = engine.CreateObject("Killer");
    killer->transform().SetPositionAndRotation({0.0f, 0.0f, 100.0f}, math::Euler(0.0f, 90.0f, 0.0f));
    sounds = engine.CreateObject("Sounds", &killer->transform());
    sounds->transform().SetLocalPosition({0.0f, 1.5f, 0.0f});
    Step();
  }
  Vector3 PointBehind(float pitch, float yaw) const {
    return sounds->transform().position() + math::Euler(pitch, yaw, 0.0f) * Vector3(0.0f, 0.0f, -5.0f);
  }
};

}  // namespace

using WelcomeCamera = WelcomeCameraFixture;

TEST_F(WelcomeCamera, TheCameraFliesStraightBehindTheTargetAt79UnitsPerSecondThenOrbitsIt) {
  camera->AssignTarget(&sounds->transform());
  EXPECT_FALSE(camera->reachedTarget);
  EXPECT_FLOAT_EQ(camera->rotationX, 90.0f);
  EXPECT_FLOAT_EQ(camera->rotationY, 25.0f);
  const Quaternion flightRotation = math::Euler(25.0f, 90.0f, 0.0f);
  const Vector3 goal = PointBehind(25.0f, 90.0f);

  Step(9);  // the first step ran at once, with the last frame's time
  const float flown = 10.0f * 79.0f * static_cast<float>(engine.time().deltaTime());
  ExpectNear(camera->transform().position(), math::Normalized(goal) * flown, 1e-2f);
  ExpectSameRotation(camera->transform().rotation(), flightRotation);
  EXPECT_FALSE(camera->reachedTarget);

  Step(70);  // about 100 units in all
  EXPECT_TRUE(camera->reachedTarget);
  ExpectNear(camera->transform().position(), goal);
  ExpectSameRotation(camera->transform().rotation(), flightRotation);

  // Orbiting: the camera follows the target and the look turns it around the target.
  killer->transform().SetPosition({10.0f, 0.0f, -20.0f});
  GameSettings::lookDirection = {2.0f, 2.0f};
  Step();
  EXPECT_FLOAT_EQ(camera->rotationX, 93.0f);
  EXPECT_FLOAT_EQ(camera->rotationY, 28.0f);
  ExpectNear(camera->transform().position(), PointBehind(28.0f, 93.0f));
  ExpectNear(camera->transform().position() + camera->transform().forward() * 5.0f, sounds->transform().position());

  // Released: the camera rests where it is, whatever the look input.
  camera->AssignTarget(nullptr);
  EXPECT_TRUE(camera->reachedTarget);
  EXPECT_FLOAT_EQ(camera->rotationY, 0.0f);
  EXPECT_NEAR(camera->rotationX, 93.0f, 1e-3f);
  const Vector3 resting = camera->transform().position();
  Step(10);
  ExpectNear(camera->transform().position(), resting);
}

TEST_F(WelcomeCamera, ATargetDestroyedDuringTheFlightStopsTheCameraWhereItIs) {
  camera->AssignTarget(&sounds->transform());
  Step(5);
  engine.Destroy(killer);
  Step();  // the soldier is freed at the end of this frame
  const Vector3 stopped = camera->transform().position();
  Step(30);
  EXPECT_TRUE(camera->reachedTarget);
  ExpectNear(camera->transform().position(), stopped);
  EXPECT_GT(math::Distance(stopped, Vector3(0.0f, 0.0f, 0.0f)), 5.0f);
  EXPECT_LT(math::Distance(stopped, Vector3(0.0f, 0.0f, 0.0f)), 20.0f);
}
