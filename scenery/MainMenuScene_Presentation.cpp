// The menu scene's presentation scripts: the full-screen and sound toggles in
// the options panel, the flickering candle of the chest room, the swaying stage
// banners and the party emblem that spins and bobs over the stage.
#include <array>
#include <functional>

#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "scenery/LightBehaviorAuto.h"
#include "scenery/MainMenuBuild.h"
#include "scenery/Rotate.h"
#include "scenery/SmoothSineMovement.h"
#include "ui/FullScreenButton.h"
#include "ui/MusicButton.h"

namespace {

// A toggle shown as two buttons in one place, of which its component shows one.
std::array<engine::Handle<engine::GameObject>, 2> ButtonPair(MenuWidgets& widgets, engine::Transform& parent,
                                                             const char* names[2], const char* texts[2],
                                                             engine::Vector2 at, const std::function<void()>& onClick) {
  std::array<engine::Handle<engine::GameObject>, 2> pair;
  for (size_t i = 0; i < 2; ++i) {
    pair[i] =
        &widgets.Button(names[i], parent, {{0.5f, 0.5f}, {0.5f, 0.5f}, {230, 56}, at}, texts[i], onClick).gameObject();
  }
  return pair;
}

void AddOptionToggles(MainMenuBuild& b) {
  engine::GameObject* panel = b.menu->options.Get();
  if (panel == nullptr) return;
  // Room for a row of toggles between the heading and the delete button.
  engine::RectTransform::Of(*panel).SetSize({520, 440});
  auto* screen = panel->AddComponent<FullScreenButton>();
  const char* screenNames[2] = {"EnterFullScreen", "LeaveFullScreen"};
  const char* screenTexts[2] = {"FULL SCREEN", "WINDOW"};
  screen->fullScreenButtons = ButtonPair(b.widgets, panel->transform(), screenNames, screenTexts, {-125, 110},
                                         [toggle = engine::Handle<FullScreenButton>(screen)] {
                                           if (toggle) toggle->OnFullScreenButtonClick();
                                         });
  auto* sound = panel->AddComponent<MusicButton>();
  const char* soundNames[2] = {"SoundOn", "SoundOff"};
  const char* soundTexts[2] = {"SOUND: ON", "SOUND: OFF"};
  sound->soundButtons = ButtonPair(b.widgets, panel->transform(), soundNames, soundTexts, {125, 110},
                                   [toggle = engine::Handle<MusicButton>(sound)] {
                                     if (!toggle) return;
                                     toggle->OnMusicButtonClick();
                                     toggle->ShowButtons();
                                   });
}

// A candle's flicker: steady, a quick dip, a flutter, steady again.
engine::AnimationCurve CandleCurve() {
  engine::AnimationCurve curve;
  for (const auto& [t, v] : {std::pair{0.0f, 1.0f},
                             {0.25f, 0.92f},
                             {0.32f, 0.55f},
                             {0.4f, 0.97f},
                             {0.62f, 0.75f},
                             {0.7f, 1.0f},
                             {1.0f, 1.0f}}) {
    curve.AddKey(t, v);
  }
  return curve;
}

void AddCandle(engine::Engine& e) {
  engine::GameObject* lamp = nullptr;
  for (engine::GameObject* object : e.RootObjects()) {
    if (engine::Transform* found = object->name == "ChestRoom" ? object->transform().Find("ChestLight") : nullptr) {
      lamp = &found->gameObject();
    }
  }
  if (lamp == nullptr) return;
  auto* light = lamp->GetComponent<engine::Light>();
  auto* flicker = lamp->AddComponent<LightBehaviorAuto>();
  flicker->LightCurve = CandleCurve();
  flicker->GraphScaleX = 1.8f;
  flicker->GraphScaleY = light != nullptr && light->intensity > 0.0f ? 1.0f / light->intensity : 1.0f;
}

void AddBannerSway(engine::Engine& e) {
  float phase = 0.0f;
  for (engine::GameObject* object : e.RootObjects()) {
    if (object->name != "Banner") continue;
    SineMovement sway;
    sway.axis = Axis::ROTATION_Z;
    sway.amplitude = 0.4f;
    sway.frequency = 6.0f;
    sway.absolute = true;
    sway.x = phase;
    sway.min = -1e9f;  // both ways
    object->AddComponent<SmoothSineMovement>()->movements.push_back(sway);
    phase += 1.3f;
  }
}

void AddEmblem(engine::Engine& e) {
  engine::GameObject* emblem = e.CreateObject("PartyEmblem");
  emblem->transform().SetPosition({2.4f, 3.4f, 2.6f});
  auto material = engine::Material::Create(engine::Color::FromBytes(232, 184, 60), "PartyEmblem");
  emblem->AddComponent<engine::MeshRenderer>(engine::Mesh::Box({0.5f, 0.5f, 0.08f}), material);
  emblem->AddComponent<Rotate>();
  SineMovement bob;
  bob.axis = Axis::POSITION_Y;
  bob.amplitude = 0.05f;
  bob.frequency = 3.0f;
  bob.absolute = true;
  bob.min = -1e9f;
  emblem->AddComponent<SmoothSineMovement>()->movements.push_back(bob);
}

}  // namespace

void MainMenuBuild::BuildPresentation() {
  AddOptionToggles(*this);
  AddCandle(engine);
  AddBannerSway(engine);
  AddEmblem(engine);
}
