// The touch controls: fingers owning the joystick and the look drag, the
// joystick's dead zone and ring, flick momentum, the button zones at two screen
// sizes, the refill tap, the arms-race layout, the auto-fire ray, and the sizes
// and safe-area clearance on screens of several densities.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "rules/TouchRules.h"
#include "tests/support/RoomControllerProbe.h"
#include "tests/ui/RoomUIFixture.h"
#include "ui/TouchLayout.h"

using engine::Vector2;

namespace {

void ResetVirtualInput() {
  GameSettings::moveDirection = GameSettings::lookDirection = Vector2(0.0f);
  GameSettings::mobileFiring = GameSettings::mobileReloading = GameSettings::mobileAiming = false;
  GameSettings::mobileJumping = GameSettings::refillingAmmo = false;
  GameSettings::switchWeaponIndex = 1;
}

}  // namespace

class TouchControls : public RoomUIFixture {};

TEST_F(TouchControls, TheJoystickHasADeadZoneAndClampsToItsRing) {
  Build();
  // Grabbed 30 px right of (and 30 px above) the knob's corner at (110, 110).
  const Vector2 grab{140.0f, 140.0f};
  struct Case {
    float travelX;
    float expectedX;
  };
  const Case cases[] = {{75.0f, 1.0f},  {18.0f, 0.0f},  {19.0f, 19.0f / 75.0f}, {-40.0f, -40.0f / 75.0f},
                        {-18.9f, 0.0f}, {300.0f, 1.0f}, {-300.0f, -1.0f}};
  for (const Case& c : cases) {
    input().BeginTouch(1, grab);
    Frames(1);
    EXPECT_EQ(GameSettings::moveDirection, Vector2(0.0f));
    input().MoveTouch(1, grab + Vector2(c.travelX, 0.0f));
    Frames(1);
    EXPECT_NEAR(GameSettings::moveDirection.x, c.expectedX, 1e-5f) << "travel " << c.travelX;
    EXPECT_EQ(GameSettings::moveDirection.y, 0.0f);
    // The knob follows the finger, keeping the grab offset.
    EXPECT_FLOAT_EQ(ui->moveTouch.mainButton->transform().position().x, 110.0f + c.travelX);
    input().EndTouch(1, grab + Vector2(c.travelX, 0.0f));
    Frames(1);
    EXPECT_EQ(GameSettings::moveDirection, Vector2(0.0f));
    EXPECT_FLOAT_EQ(ui->moveTouch.mainButton->transform().position().x, 110.0f);
  }
}

TEST_F(TouchControls, EachControlBelongsToTheFingerThatTookItUntilItLifts) {
  Build();
  input().BeginTouch(1, {150, 150});  // the joystick
  Frames(1);
  input().BeginTouch(2, {170, 170});  // also on the joystick: ignored
  input().BeginTouch(3, {900, 400});  // right half: looks
  Frames(1);
  input().BeginTouch(4, {W() - 160, 160});  // the fire button, while the look is taken
  Frames(1);
  EXPECT_EQ(ui->moveTouch.touchID, 1);
  EXPECT_EQ(ui->fpsLookTouch.touchID, 3);
  EXPECT_TRUE(GameSettings::mobileFiring);

  input().MoveTouch(2, {300, 170});
  input().MoveTouch(4, {W() - 100, 200});
  Frames(1);
  EXPECT_EQ(GameSettings::moveDirection, Vector2(0.0f)) << "the second finger moves nothing";
  EXPECT_EQ(GameSettings::lookDirection, Vector2(0.0f)) << "the fire finger does not look";

  input().MoveTouch(1, {150, 225});
  input().MoveTouch(3, {911, 400});
  Frames(1);
  EXPECT_EQ(GameSettings::moveDirection, Vector2(0.0f, 1.0f));
  EXPECT_NEAR(GameSettings::lookDirection.x, 2.0f, 1e-5f) << "11 px of drag";

  input().EndTouch(4, {W() - 100, 200});
  input().EndTouch(1, {150, 225});
  Frames(1);
  EXPECT_FALSE(GameSettings::mobileFiring);
  EXPECT_EQ(GameSettings::moveDirection, Vector2(0.0f));
  EXPECT_EQ(ui->moveTouch.touchID, -1);
  input().BeginTouch(5, {160, 160});  // a new finger may take it now
  Frames(1);
  EXPECT_EQ(ui->moveTouch.touchID, 5);
}

TEST_F(TouchControls, AFingerOnTheFireButtonAlsoTurnsTheView) {
  Build();
  input().BeginTouch(0, {W() - 160, 160});
  Frames(1);
  EXPECT_TRUE(GameSettings::mobileFiring);
  input().MoveTouch(0, {W() - 149, 160});
  Frames(1);
  EXPECT_NEAR(GameSettings::lookDirection.x, 2.0f, 1e-5f);
  input().MoveTouch(0, {W() - 100, 160});
  Frames(1);
  EXPECT_NEAR(GameSettings::lookDirection.x, TouchRules::kLookLimit, 1e-5f) << "49 px clamps to 5.5";
  Frames(1);
  EXPECT_EQ(GameSettings::lookDirection, Vector2(0.0f)) << "a resting finger does not turn";
}

TEST_F(TouchControls, AQuickSidewaysSwipeKeepsTurningAndSlowsDown) {
  Build();
  // 102 px right in six frames (0.1 s), lifted while still moving.
  Vector2 at{800, 400};
  input().BeginTouch(0, at);
  Frames(1);
  for (int i = 0; i < 6; ++i) {
    at.x += 17.0f;
    input().MoveTouch(0, at);
    Frames(1);
  }
  input().EndTouch(0, at);
  Frames(1);
  const float dt = static_cast<float>(kFrame);
  const float firstMomentum = TouchRules::kFlickMomentum + (-0.1f - TouchRules::kFlickMomentum) * dt;
  EXPECT_NEAR(GameSettings::lookDirection.x, 2.0f * firstMomentum, 1e-4f);
  EXPECT_EQ(GameSettings::lookDirection.y, 0.0f);
  float previous = GameSettings::lookDirection.x;
  int turningFrames = 1;
  while (GameSettings::lookDirection.x > 0.0f && turningFrames < 400) {
    Frames(1);
    if (GameSettings::lookDirection.x > 0.0f) {
      EXPECT_LT(GameSettings::lookDirection.x, previous);
      previous = GameSettings::lookDirection.x;
      ++turningFrames;
    }
  }
  EXPECT_GT(turningFrames, 60) << "turns for more than a second";
  EXPECT_LT(turningFrames, 180) << "and stops within three";
  Frames(1);
  EXPECT_EQ(GameSettings::lookDirection, Vector2(0.0f));
}

TEST_F(TouchControls, ASlowOrVerticalSwipeStopsAtOnce) {
  Build();
  struct Case {
    const char* name;
    Vector2 step;
    int frames;
  };
  const Case cases[] = {{"slow sideways drag", {3.4f, 0.0f}, 30}, {"quick vertical swipe", {2.0f, 17.0f}, 6}};
  for (const Case& c : cases) {
    Vector2 at{800, 300};
    input().BeginTouch(0, at);
    Frames(1);
    for (int i = 0; i < c.frames; ++i) {
      at += c.step;
      input().MoveTouch(0, at);
      Frames(1);
    }
    EXPECT_NE(GameSettings::lookDirection, Vector2(0.0f)) << c.name;
    input().EndTouch(0, at);
    Frames(1);
    EXPECT_EQ(GameSettings::lookDirection, Vector2(0.0f)) << c.name;
    EXPECT_LE(ui->keepRotatingTime, 0.0f) << c.name;
  }
}

// Taps on and just beside each button, measured from the right edge, on a
// desktop-sized and a phone-sized screen.
class TouchButtonZones : public RoomUIFixture, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(TouchButtonZones, EachButtonAnswersInsideItsZoneOnly) {
  Build(GetParam().first, GetParam().second);
  enum class Flag { Fire, Reload, Aim, Jump, Switch, AutoFire, Nothing };
  struct Case {
    float fromRight;
    float y;
    Flag expected;
  };
  const Case cases[] = {
      {160, 160, Flag::Fire},     {110.5f, 160, Flag::Fire}, {110, 160, Flag::Nothing},  // right edge is outside
      {160, 110, Flag::Nothing},  {160, 210, Flag::Fire},    {267, 142, Flag::Reload},  {236, 174, Flag::Reload},
      {310, 40, Flag::Aim},       {342, 40, Flag::Aim},      {343, 40, Flag::Nothing},  {142, 267, Flag::Jump},
      {142, 367, Flag::AutoFire}, {53, 235, Flag::Switch},   {21, 235, Flag::Nothing},
  };
  for (const Case& c : cases) {
    ResetVirtualInput();
    input().BeginTouch(0, {W() - c.fromRight, c.y});
    Frames(1);
    const Flag seen = GameSettings::mobileFiring             ? Flag::Fire
                      : GameSettings::mobileReloading        ? Flag::Reload
                      : GameSettings::mobileAiming           ? Flag::Aim
                      : GameSettings::mobileJumping          ? Flag::Jump
                      : GameSettings::switchWeaponIndex == 2 ? Flag::Switch
                      : ui->autoFire                         ? Flag::AutoFire
                                                             : Flag::Nothing;
    EXPECT_EQ(seen, c.expected) << "at " << c.fromRight << " from the right, " << c.y << " up";
    input().EndTouch(0, {W() - c.fromRight, c.y});
    Frames(1);
    if (ui->autoFire) {  // toggle it back off
      input().BeginTouch(0, {W() - c.fromRight, c.y});
      Frames(1);
      input().EndTouch(0, {W() - c.fromRight, c.y});
      Frames(1);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(ScreenSizes, TouchButtonZones, ::testing::Values(std::pair{1280, 720}, std::pair{2000, 1000}),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

TEST_F(TouchControls, TheAutoFireButtonTogglesItsModeAndIcon) {
  Build();
  const Vector2 button{W() - 142, 367};
  Tap(button);
  EXPECT_TRUE(ui->autoFire);
  EXPECT_EQ(ui->autoFireButton.icon->sprite, ui->autofireOn);
  input().EndTouch(0, button);
  Frames(1);
  Tap(button);
  EXPECT_FALSE(ui->autoFire);
  EXPECT_EQ(ui->autoFireButton.icon->sprite, ui->autofireOff);
}

TEST_F(TouchControls, ACentreTapAbove140PixelsRefillsUntilTheFingerLifts) {
  Build();
  Tap({W() / 2 + 50, 300});
  EXPECT_TRUE(GameSettings::refillingAmmo);
  Frames(10);
  EXPECT_TRUE(GameSettings::refillingAmmo);
  input().EndTouch(0, {W() / 2 + 50, 300});
  Frames(1);
  EXPECT_FALSE(GameSettings::refillingAmmo);

  Tap({W() / 2, 120}, 1);  // too low
  EXPECT_FALSE(GameSettings::refillingAmmo);
  input().EndTouch(1, {W() / 2, 120});
  RoomControllerProbe::ShowScoreBoard(*rc) = true;  // a menu is open
  Frames(2);
  Tap({W() / 2, 300}, 2);
  EXPECT_FALSE(GameSettings::refillingAmmo);
}

TEST_F(TouchControls, AnArmsRaceRoomHasNoWeaponSwitch) {
  Build(1280, 720, /*arms=*/true);
  EXPECT_TRUE(ui->noSwitchWeapon);
  // The controls are built (shown once a soldier is ours).
  const engine::Transform& controls = ui->buttonsHolder->transform();
  EXPECT_EQ(controls.Find("Switch Weapon Background"), nullptr);
  EXPECT_NE(controls.Find("Jump button background"), nullptr);
  Tap({W() - 53, 235});
  EXPECT_EQ(GameSettings::switchWeaponIndex, 1);
}

TEST(AutoFireRay, OnlyABodyColliderFirstOnTheCrosshairRayPullsTheTrigger) {
  engine::Engine engine;
  engine::PhysicsWorld& world = engine::PhysicsWorld::Of(engine);
  auto addZone = [&](const char* name, engine::Vector3 at, const char* tag, engine::Transform* parent = nullptr) {
    engine::GameObject* zone = engine.CreateObject(name, parent);
    zone->tag = tag;
    zone->transform().SetPosition(at);
    auto* capsule = zone->AddComponent<engine::CapsuleCollider>();
    capsule->SetRadius(0.3f);
    capsule->SetHeight(1.0f);
    capsule->SetIsTrigger(true);
    return zone;
  };
  engine::GameObject* self = engine.CreateObject("Self");
  addZone("OwnHead", {0, 0, 0}, "Body", &self->transform());  // the camera sits inside it
  addZone("EnemyTorso", {0, 0, 10}, "Body");
  addZone("SideEnemy", {5, 0, 10}, "Body");
  engine::GameObject* wall = engine.CreateObject("Wall");
  wall->transform().SetPosition({2.5f, 0, 5});  // across the way to the side enemy
  wall->AddComponent<engine::BoxCollider>()->SetSize({2, 2, 0.5f});
  engine.Frame(1.0 / 60.0);

  struct Case {
    const char* name;
    engine::Vector3 forward;
    float reach;
    bool fires;
  };
  const Case cases[] = {
      {"an enemy ahead", {0, 0, 1}, RoomUI::kAutoFireReach, true},
      {"an enemy beyond a knife's reach", {0, 0, 1}, RoomUI::kKnifeAutoFireReach, false},
      {"an enemy behind a wall", glm::normalize(engine::Vector3(5, 0, 10)), RoomUI::kAutoFireReach, false},
      {"empty sky", {0, 1, 0}, RoomUI::kAutoFireReach, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RoomUI::CrosshairOnBody(world, {0, 0, 0}, c.forward, c.reach, self), c.fires) << c.name;
  }
  EXPECT_TRUE(RoomUI::CrosshairOnBody(world, {0, 0, 8}, {0, 0, 1}, RoomUI::kKnifeAutoFireReach, self))
      << "a knife at 2 units";
}

// The controls on screens of different densities, notches and gesture bars: on a
// touch screen they keep their size in inches (shrunk only where the button column
// would not fit the height), on a desktop their design size; they stay clear of
// the safe-area insets, and the zones the fingers hit follow the plates.
struct TouchScreenCase {
  const char* name;
  int width, height;
  float dpi;  // 0: the display reports none
  bool touchScreen;
  engine::SafeInsets insets;
  float fireSize;  // pixels
};

class TouchSizes : public RoomUIFixture, public ::testing::WithParamInterface<TouchScreenCase> {};

TEST_P(TouchSizes, TheControlsAreSizedForTheThumbAndClearTheSafeArea) {
  const TouchScreenCase& c = GetParam();
  engine::Screen& screen = engine::Screen::Of(engine);
  screen.SetDisplayDpi(c.dpi);
  screen.SetTouchScreen(c.touchScreen);
  screen.SetSafeInsets(c.insets);
  Build(c.width, c.height);
  const float unit = c.fireSize / TouchLayout::kFireSize;

  const engine::Rect fire = ui->fireButton.background->rectTransform().screenRect();
  const engine::Rect ring = ui->moveTouch.backgroundCircle->rectTransform().screenRect();
  EXPECT_NEAR(fire.width, c.fireSize, 0.01f);
  // The margins of the design, in the same units, from the edges of the safe area.
  const float left = static_cast<float>(c.insets.left), right = static_cast<float>(c.insets.right);
  const float bottom = static_cast<float>(c.insets.bottom);
  EXPECT_NEAR(ring.x - left, 100.0f * unit, 0.01f);
  EXPECT_NEAR(ring.y - bottom, 100.0f * unit, 0.01f);
  EXPECT_NEAR(W() - right - fire.xMax(), 110.0f * unit, 0.01f);
  EXPECT_NEAR(fire.y - bottom, 110.0f * unit, 0.01f);
  for (const engine::Image* plate : {ui->jumpButton.background.Get(), ui->autoFireButton.background.Get(),
                                     ui->switchWeaponButton.background.Get(), ui->aimButton.background.Get()}) {
    const engine::Rect r = plate->rectTransform().screenRect();
    EXPECT_LE(r.xMax(), W() - static_cast<float>(c.insets.right) + 0.01f) << plate->gameObject().name;
    EXPECT_LE(r.yMax(), H() - static_cast<float>(c.insets.top)) << plate->gameObject().name;
  }

  // A finger on the fire plate's centre fires.
  ResetVirtualInput();
  const Vector2 fireCentre = fire.center();
  input().BeginTouch(3, fireCentre);
  Frames(1);
  EXPECT_TRUE(GameSettings::mobileFiring);
  input().EndTouch(3, fireCentre);
  Frames(1);
  EXPECT_FALSE(GameSettings::mobileFiring);

  // The stick's dead zone and full travel grow with it.
  const Vector2 grab = Vector2(ring.x, ring.y) + Vector2(30.0f) * unit;
  for (const auto& [travel, expected] :
       {std::pair{TouchRules::kJoystickRange, 1.0f}, std::pair{TouchRules::kJoystickDeadZone - 1.0f, 0.0f}}) {
    input().BeginTouch(1, grab);
    Frames(1);
    input().MoveTouch(1, grab + Vector2(travel * unit, 0.0f));
    Frames(1);
    EXPECT_NEAR(GameSettings::moveDirection.x, expected, 1e-4f) << "travel " << travel << " design units";
    input().EndTouch(1, grab + Vector2(travel * unit, 0.0f));
    Frames(1);
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, TouchSizes,
                         ::testing::Values(
                             // 160 ppi is the design: the sizes as drawn.
                             TouchScreenCase{"baseline", 1280, 720, 160.0f, true, {}, 100.0f},
                             // A 4:3 tablet at 132 ppi: smaller in pixels, the same under the thumb.
                             TouchScreenCase{"tablet", 1024, 768, 132.0f, true, {}, 82.5f},
                             // A 19.5:9 phone at 420 ppi with a notch on the left and a gesture bar:
                             // 2.625 pixels a unit would not fit 1080 rows, 0.75 * 1080 / 400 does.
                             TouchScreenCase{"notched", 2340, 1080, 420.0f, true, {90, 40, 0, 30}, 202.5f},
                             // No density reported: the fallback.
                             TouchScreenCase{"unreported", 1280, 720, 0.0f, true, {}, 100.0f},
                             // A desktop monitor: its density says nothing of a thumb.
                             TouchScreenCase{"desktop", 2560, 1440, 420.0f, false, {}, 100.0f}),
                         [](const auto& info) { return std::string(info.param.name); });
