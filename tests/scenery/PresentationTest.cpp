// The presentation scripts on a manual clock: what each component has made of
// its object after t seconds, the buttons' toggles and the map props.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/HumanoidRig.h"
#include "engine/anim/RotationTween.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/input/Screen.h"
#include "engine/math/Rotation.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Light.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ProceduralSprites.h"
#include "engine/ui/RectTransform.h"
#include "lobby/ConnectMenu.h"
#include "lobby/RoomButtonClick.h"
#include "profile/PrefsFile.h"
#include "rules/WeaponCatalogue.h"
#include "scenery/AchievmentTab.h"
#include "scenery/AnimationsMenu.h"
#include "scenery/AnimatorSpeed.h"
#include "scenery/GameScenes.h"
#include "scenery/LightBehaviorAuto.h"
#include "scenery/PlayAnimation.h"
#include "scenery/Rotate.h"
#include "scenery/ScrollDrah.h"
#include "scenery/SmoothSineMovement.h"
#include "tests/support/TestSupport.h"
#include "ui/FullScreenButton.h"
#include "ui/MusicButton.h"
#include "weapons/FPSWeapon.h"
#include "weapons/PlayerWeapons.h"
#include "weapons/RotateIFVisible.h"
#include "weapons/WeaponModel.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

void RunFor(engine::Engine& engine, double seconds, double frameSeconds) {
  const int frames = static_cast<int>(std::lround(seconds / frameSeconds));
  for (int i = 0; i < frames; ++i) engine.Frame(frameSeconds);
}

SineMovement Wave(Axis axis, float amplitude, float period, bool absolute, bool infinite = false) {
  SineMovement wave;
  wave.axis = axis;
  wave.amplitude = amplitude;
  wave.frequency = period;
  wave.absolute = absolute;
  wave.infinite = infinite;
  return wave;
}

}  // namespace

// One row: a component set up on a fresh object at the origin, the seconds run
// at a frame rate, and the value read afterwards.
TEST(PresentationScripts, EachComponentHasMovedItsObjectAsExpectedAfterTSeconds) {
  struct Case {
    const char* name;
    std::function<void(engine::GameObject&)> setUp;
    double seconds;
    double frameSeconds;
    std::function<float(engine::GameObject&)> read;
    float expected;
    float tolerance;
  };
  auto heading = [](engine::GameObject& o) { return o.GetComponent<Rotate>()->angle.y; };
  auto height = [](engine::GameObject& o) { return o.transform().position().y; };
  auto intensity = [](engine::GameObject& o) { return o.GetComponent<engine::Light>()->intensity; };
  auto light = [](float period) {
    return [period](engine::GameObject& o) {
      o.AddComponent<engine::Light>();
      auto* flicker = o.AddComponent<LightBehaviorAuto>();
      flicker->LightCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
      flicker->GraphScaleX = period;
      flicker->GraphScaleY = 2.0f;
    };
  };
  auto sine = [](SineMovement wave) {
    return [wave](engine::GameObject& o) {
      o.transform().SetPosition({0, 5, 0});
      o.AddComponent<SmoothSineMovement>()->movements.push_back(wave);
    };
  };
  const float peak = 0.5f * 2.0f * kPi / 4.0f;  // amplitude * w for amplitude 0.5, period 4
  const Case cases[] = {
      {"Rotate, 3.6 s at 60 frames/s", [](auto& o) { o.template AddComponent<Rotate>(); }, 3.6, 1.0 / 60, heading,
       360.0f, 0.01f},
      {"Rotate, 3.6 s at 20 frames/s", [](auto& o) { o.template AddComponent<Rotate>(); }, 3.6, 1.0 / 20, heading,
       360.0f, 0.01f},
      {"LightBehaviorAuto, half a 2 s cycle", light(2.0f), 1.0, 0.05, intensity, 0.25f, 0.03f},
      {"LightBehaviorAuto, near the cycle's end", light(2.0f), 1.9, 0.05, intensity, 0.475f, 0.03f},
      {"LightBehaviorAuto, started again", light(2.0f), 2.5, 0.05, intensity, 0.1f, 0.05f},
      {"absolute bob at a quarter period", sine(Wave(Axis::POSITION_Y, 0.5f, 4.0f, true)), 1.0, 0.01, height,
       5.0f + peak, 0.01f},
      {"absolute bob with min 0: the lower half is flat", sine(Wave(Axis::POSITION_Y, 0.5f, 4.0f, true)), 3.0, 0.01,
       height, 5.0f, 1e-4f},
      {"infinite bob bounces back up", sine(Wave(Axis::POSITION_Y, 0.5f, 4.0f, true, true)), 3.0, 0.01, height,
       5.0f + peak, 0.01f},
      {"relative step with min 0 only drifts forward", sine(Wave(Axis::POSITION_Y, 0.001f, 4.0f, false)), 4.0, 0.01,
       // 100 steps a second through the rising half: 100 * amplitude * 2, then nothing.
       height, 5.0f + 100.0f * 0.001f * 2.0f, 0.01f},
      {"absolute sway on the z angle", sine(Wave(Axis::ROTATION_Z, 10.0f, 4.0f, true)), 1.0, 0.01,
       [](auto& o) { return o.transform().eulerAngles().z; }, 10.0f * 2.0f * kPi / 4.0f, 0.05f},
      {"absolute breathing on the x scale", sine(Wave(Axis::SCALE_X, 0.1f, 2.0f, true)), 0.5, 0.01,
       [](auto& o) { return o.transform().localScale().x; }, 1.0f + 0.1f * kPi, 0.01f},
  };
  for (const Case& c : cases) {
    engine::Engine engine;
    engine::GameObject* object = engine.CreateObject("Prop");
    c.setUp(*object);
    RunFor(engine, c.seconds, c.frameSeconds);
    EXPECT_NEAR(c.read(*object), c.expected, c.tolerance) << c.name;
  }
}

TEST(PresentationScripts, SinSpeedIsTheWaveBeforeItsRules) {
  EXPECT_NEAR(SmoothSineMovement::sinSpeed(1.0f, 0.5f, 4.0f, 0.0f), 0.5f * kPi / 2.0f, 1e-5f);
  EXPECT_NEAR(SmoothSineMovement::sinSpeed(0.0f, 0.5f, 4.0f, 3.0f), -0.5f * kPi / 2.0f, 1e-5f);
  SineMovement floor = Wave(Axis::POSITION_X, 0.5f, 4.0f, true);
  floor.min = -0.2f;
  EXPECT_FLOAT_EQ(SmoothSineMovement::Value(floor, 3.0f), -0.2f);
}

TEST(PresentationScripts, TheLeaderPointPopUpRemovesItselfAfterThreeAndAHalfSeconds) {
  engine::Engine engine;
  engine::GameObject* popup = engine.CreateObject("LeaderPointPopup");
  popup->AddComponent<AchievmentTab>();
  const engine::Handle<engine::GameObject> handle(popup);
  RunFor(engine, 3.4, 0.1);
  EXPECT_TRUE(handle);
  RunFor(engine, 0.2, 0.1);
  EXPECT_FALSE(handle);
}

TEST(PresentationScripts, TheSoundButtonSwitchesTheVolumeAndShowsItsState) {
  engine::Engine engine;
  engine::GameObject* root = engine.CreateObject("SoundButton");
  engine::GameObject* on = engine.CreateObject("On", &root->transform());
  engine::GameObject* off = engine.CreateObject("Off", &root->transform());
  root->SetActive(false);
  auto* button = root->AddComponent<MusicButton>();
  button->soundButtons = {on, off};
  engine::AudioListener::SetVolume(1.0f);
  root->SetActive(true);
  EXPECT_TRUE(on->activeSelf());
  EXPECT_FALSE(off->activeSelf());
  button->OnMusicButtonClick();
  EXPECT_EQ(engine::AudioListener::volume(), 0.0f);
  root->SetActive(false);
  root->SetActive(true);
  EXPECT_FALSE(on->activeSelf());
  EXPECT_TRUE(off->activeSelf());
  button->OnMusicButtonClick();
  EXPECT_EQ(engine::AudioListener::volume(), 1.0f);
}

TEST(PresentationScripts, TheFullScreenButtonShowsTheWayOutWhileFullScreen) {
  engine::Engine engine;
  engine::GameObject* root = engine.CreateObject("FullScreen");
  engine::GameObject* enter = engine.CreateObject("Enter", &root->transform());
  engine::GameObject* leave = engine.CreateObject("Leave", &root->transform());
  auto* button = root->AddComponent<FullScreenButton>();
  button->fullScreenButtons = {enter, leave};
  engine.Frame(0.02);
  EXPECT_TRUE(enter->activeSelf());
  EXPECT_FALSE(leave->activeSelf());
  button->OnFullScreenButtonClick();
  engine.Frame(0.02);
  EXPECT_TRUE(engine::Screen::Of(engine).fullScreen());
  EXPECT_FALSE(enter->activeSelf());
  EXPECT_TRUE(leave->activeSelf());
}

TEST(PresentationScripts, ARoomRowShowsItsSelectionAndTellsTheBrowserItsNumber) {
  engine::Engine engine;
  engine::GameObject* row = engine.CreateObject("Row");
  auto* image = row->AddComponent<engine::Image>();
  auto* click = row->AddComponent<RoomButtonClick>();
  click->imagesToUse = {engine::ProceduralSprites::White(), engine::ProceduralSprites::Circle()};
  click->roomNumber = 7;
  click->OnSelected();  // no browser yet: only the picture changes
  EXPECT_TRUE(click->isSelected);
  int chosen = -1;
  click->onClickAction = [&](int32_t number) { chosen = number; };
  click->OnSelected();
  EXPECT_EQ(chosen, 7);
  EXPECT_EQ(image->sprite, click->imagesToUse[1]);
  click->UnSelected();
  EXPECT_FALSE(click->isSelected);
  EXPECT_EQ(image->sprite, click->imagesToUse[0]);
}

TEST(PresentationScripts, AScrollViewWithoutDraggingStillScrollsOtherwise) {
  engine::Engine engine;
  engine::GameObject* view = engine.CreateObject("Rooms");
  engine::RectTransform::Of(*view).SetSize({200, 100});
  engine::GameObject* content = engine.CreateObject("Content", &view->transform());
  engine::RectTransform& rows = engine::RectTransform::Of(*content);
  rows.SetSize({200, 400});
  auto* scroll = view->AddComponent<ScrollDrah>();
  scroll->content = &rows;
  engine.Frame(0.02);
  const engine::Vector2 start = rows.anchoredPosition();
  engine::PointerEventData drag;
  drag.delta = {0, 50};
  scroll->OnBeginDrag(drag);
  scroll->OnDrag(drag);
  scroll->OnEndDrag(drag);
  EXPECT_EQ(rows.anchoredPosition(), start);
  scroll->ScrollBy({0, 50});
  EXPECT_NE(rows.anchoredPosition(), start);
}

TEST(PresentationScripts, AnimatorSpeedPicksASpeedInItsRange) {
  for (int i = 0; i < 20; ++i) {
    engine::Engine engine;
    engine::GameObject* figure = engine.CreateObject("Idle");
    auto* animator = figure->AddComponent<engine::Animator>();
    figure->AddComponent<AnimatorSpeed>();
    engine.Frame(0.02);
    EXPECT_GE(animator->speed, AnimatorSpeed::kMinSpeed);
    EXPECT_LE(animator->speed, AnimatorSpeed::kMaxSpeed);
  }
}

TEST(PresentationScripts, EveryMapCarriesMovingProps) {
  engine::Engine engine;
  RegisterGameScenes(engine);
  for (const char* map : {"City", "Halloween", "Island"}) {
    ASSERT_TRUE(engine.scenes().LoadScene(map));
    engine.Frame(0.02);
    engine::GameObject* props = engine.Find("Props");
    ASSERT_NE(props, nullptr) << map;
    int moving = 0;
    for (engine::Transform* prop : props->transform().children()) {
      const engine::GameObject& o = prop->gameObject();
      moving += o.GetComponent<Rotate>() != nullptr || o.GetComponent<SmoothSineMovement>() != nullptr ||
                o.GetComponentInChildren<LightBehaviorAuto>() != nullptr;
    }
    EXPECT_EQ(moving, static_cast<int>(props->transform().childCount())) << map;
    EXPECT_GE(moving, 3) << map;
  }
}

TEST(PresentationScripts, ARotaryBarrelIdlesSlowlyAndSpinsFastWhileItsWeaponFires) {
  engine::Engine engine;
  engine::GameObject* soldier = engine.CreateObject("Soldier");
  auto* inventory = soldier->AddComponent<PlayerWeapons>();
  inventory->SetEnabled(false);  // only its firing flag matters here
  engine::GameObject* barrel = engine.CreateObject("Barrels", &soldier->transform());
  auto* spin = barrel->AddComponent<RotateIFVisible>();
  RotateIFVisible* decoration = nullptr;
  {
    engine::Engine::BuildScope configuring(engine);  // set up before it is enabled
    engine::GameObject* still = engine.CreateObject("Decoration", &soldier->transform());
    decoration = still->AddComponent<RotateIFVisible>();
    decoration->justRotate = true;
  }
  engine.Frame(0.02);
  ASSERT_TRUE(spin->tween);
  EXPECT_EQ(spin->tween->cycleSeconds(), RotateIFVisible::kIdleCycleSeconds);
  EXPECT_EQ(spin->tween->byDegrees(), engine::Vector3(0, 0, 360));
  RunFor(engine, 9.1, 0.02);
  EXPECT_EQ(spin->tween->completedCycles(), 2);

  inventory->isFiring = true;
  engine.Frame(0.02);
  EXPECT_FALSE(spin->isSlow);
  EXPECT_EQ(spin->tween->cycleSeconds(), RotateIFVisible::kFiringCycleSeconds);
  RunFor(engine, 2.1, 0.02);
  EXPECT_EQ(spin->tween->completedCycles(), 4);
  EXPECT_EQ(decoration->tween->byDegrees(), engine::Vector3(0, 360, 0)) << "justRotate ignores firing";
  EXPECT_GE(decoration->tween->cycleSeconds(), 10.0f);
  EXPECT_LE(decoration->tween->cycleSeconds(), 20.0f);

  inventory->isFiring = false;
  engine.Frame(0.02);
  EXPECT_TRUE(spin->isSlow);
  EXPECT_EQ(spin->tween->cycleSeconds(), RotateIFVisible::kIdleCycleSeconds);
}

TEST(PresentationScripts, TheMinigunModelCarriesASpinningBarrelCluster) {
  engine::Engine engine;
  engine::GameObject* parent = engine.CreateObject("Holder");
  const WeaponCatalogue& catalogue = WeaponCatalogue::Shipped();
  const WeaponEntry* minigun = nullptr;
  for (const auto* list : {&catalogue.primary, &catalogue.secondary, &catalogue.special}) {
    for (const WeaponEntry& entry : *list) {
      if (entry.model == "minigun") minigun = &entry;
    }
  }
  ASSERT_NE(minigun, nullptr);
  for (const bool firstPerson : {true, false}) {
    FPSWeapon* weapon = WeaponModel::Build(engine, *minigun, firstPerson, parent->transform(), nullptr);
    engine::Transform* barrels = weapon->transform().Find("Model/Barrels");
    ASSERT_NE(barrels, nullptr);
    EXPECT_EQ(barrels->childCount(), 6u);
    auto* spin = barrels->gameObject().GetComponent<RotateIFVisible>();
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->isThridPerson, !firstPerson);
  }
}

TEST(PresentationScripts, TheMenuSceneCarriesItsTogglesCandleBannersAndEmblem) {
  testing_support::TempFolder folder{"vantorq-menu"};
  engine::Prefs::OpenGlobal(folder.path(), kPrefsFileName);
  engine::Engine engine;
  RegisterGameScenes(engine);
  ASSERT_TRUE(engine.scenes().LoadScene(0));
  RunFor(engine, 0.1, 0.02);
  const ConnectMenu* lobby = engine.FindObjectOfType<ConnectMenu>();
  ASSERT_TRUE(lobby != nullptr && lobby->options);
  const auto* toggles = lobby->options->GetComponent<FullScreenButton>();
  ASSERT_NE(toggles, nullptr) << "in the options panel";
  EXPECT_TRUE(toggles->fullScreenButtons[0] && toggles->fullScreenButtons[1]);
  auto* sound = lobby->options->GetComponent<MusicButton>();
  ASSERT_NE(sound, nullptr);
  lobby->options->SetActive(true);  // as when the panel is opened
  engine::AudioListener::SetVolume(1.0f);
  sound->soundButtons[0]->GetComponent<engine::Button>()->onClick.Invoke();
  EXPECT_EQ(engine::AudioListener::volume(), 0.0f);
  EXPECT_TRUE(sound->soundButtons[1]->activeSelf());
  EXPECT_FALSE(sound->soundButtons[0]->activeSelf());

  int banners = 0, candles = 0, emblems = 0;
  for (engine::GameObject* object : engine.RootObjects()) {
    banners += object->name == "Banner" && object->GetComponent<SmoothSineMovement>() != nullptr;
    emblems += object->GetComponent<Rotate>() != nullptr;
    candles += object->GetComponentInChildren<LightBehaviorAuto>(true) != nullptr;
  }
  EXPECT_EQ(banners, 3);
  EXPECT_EQ(candles, 1);
  EXPECT_EQ(emblems, 1);
}

// The stage's idle figures animate on their rigs: the politician previews idle
// out of step, the guard beside them at its own speed, and the guard's muzzle
// flash plays the rifle's recoil each time it is shown.
TEST(PresentationScripts, TheMenuStageFiguresIdleAndTheGuardsFlashPlaysTheRecoil) {
  testing_support::TempFolder folder{"vantorq-menu-idle"};
  engine::Prefs::OpenGlobal(folder.path(), kPrefsFileName);
  engine::Engine engine;
  RegisterGameScenes(engine);
  ASSERT_TRUE(engine.scenes().LoadScene(0));
  RunFor(engine, 0.1, 0.02);
  const ConnectMenu* lobby = engine.FindObjectOfType<ConnectMenu>();
  ASSERT_NE(lobby, nullptr);
  ASSERT_GE(lobby->previewPoliticians.size(), 2u);

  // A figure's animator really advances and moves the hips bone it drives.
  auto expectIdles = [&](engine::GameObject& figure, float minSpeed, float maxSpeed) {
    auto* animator = figure.GetComponent<engine::Animator>();
    ASSERT_TRUE(animator != nullptr && animator->controller()) << figure.name;
    EXPECT_GE(animator->speed, minSpeed) << figure.name;
    EXPECT_LE(animator->speed, maxSpeed) << figure.name;
    engine::Transform* hips = figure.transform().Find(engine::HumanoidRig::Path(engine::HumanoidRig::Bone::Hips));
    ASSERT_NE(hips, nullptr) << figure.name;
    const float before = animator->currentNormalizedTime();
    const engine::Vector3 hipsBefore = hips->localPosition();
    const engine::Quaternion turnBefore = hips->localRotation();
    // The sway eases in and out of its turns, and the start is random: the hips are
    // watched for a second, frame by frame, so a start beside a turn sees it too.
    bool moved = false;
    for (int frame = 0; frame < 50; ++frame) {
      engine.Frame(0.02);
      moved = moved || engine::math::Magnitude(hips->localPosition() - hipsBefore) > 1e-5f ||
              engine::math::Angle(hips->localRotation(), turnBefore) > 1e-3f;
    }
    EXPECT_GT(animator->currentNormalizedTime(), before) << figure.name;
    EXPECT_TRUE(moved) << figure.name;
  };
  for (size_t i = 0; i < 2; ++i) {
    engine::GameObject* preview = lobby->previewPoliticians[i].Get();
    preview->SetActive(true);  // as when the lobby shows it
    engine.Frame(0.02);
    engine::Transform* body = preview->transform().Find("Body");
    ASSERT_NE(body, nullptr);
    EXPECT_NE(body->gameObject().GetComponent<AnimationsMenu>(), nullptr);
    expectIdles(body->gameObject(), AnimationsMenu::kMinSpeed, AnimationsMenu::kMaxSpeed);
  }

  engine::GameObject* guard = engine.Find("StageGuard");
  ASSERT_NE(guard, nullptr);
  EXPECT_NE(guard->GetComponent<AnimatorSpeed>(), nullptr);
  expectIdles(*guard, AnimatorSpeed::kMinSpeed, AnimatorSpeed::kMaxSpeed);

  auto* shot = guard->GetComponentInChildren<PlayAnimation>(true);
  ASSERT_TRUE(shot != nullptr && shot->weaponAnimationComponent && shot->fire);
  engine::Animation& rifle = *shot->weaponAnimationComponent;
  engine::Transform* model = rifle.transform().Find("Model");
  ASSERT_NE(model, nullptr);
  // Wait for the recoil of a shot to end, then show the flash by hand.
  for (int i = 0; i < 200 && rifle.isPlaying(); ++i) engine.Frame(0.02);
  ASSERT_FALSE(rifle.isPlaying());
  shot->gameObject().SetActive(false);
  shot->gameObject().SetActive(true);
  EXPECT_TRUE(rifle.IsPlaying("fire"));
  engine.Frame(0.02);
  EXPECT_GT(engine::math::Magnitude(model->localPosition()), 1e-4f) << "the rifle kicks back";
  // Left alone, the guard keeps firing: the flash comes back within its period.
  for (int i = 0; i < 200 && rifle.isPlaying(); ++i) engine.Frame(0.02);
  bool firedAgain = false;
  for (int i = 0; i < 200 && !firedAgain; ++i) {
    engine.Frame(0.02);
    firedAgain = rifle.IsPlaying("fire");
  }
  EXPECT_TRUE(firedAgain);
}
