// In-match options panel.
#include "ui/OptionsPanelWidgets.h"

#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ProceduralSprites.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "rules/GameSettings.h"
#include "ui/FullScreenButton.h"
#include "ui/MenuWidgets.h"
#include "ui/MusicButton.h"
#include "ui/OptionsSettings.h"
#include "ui/OptionsSettingsRows.h"

using engine::Vector2;

namespace {

const engine::Color kPlate = engine::Color::FromBytes(14, 18, 30, 235);
const engine::Color kButton = engine::Color::FromBytes(40, 60, 90, 255);

engine::RectTransform& Place(engine::GameObject& object, Vector2 size, Vector2 position) {
  engine::RectTransform& rect = engine::RectTransform::Of(object);
  rect.SetAnchor({0.5f, 0.5f});
  rect.SetSize(size);
  rect.SetAnchoredPosition(position);
  return rect;
}

engine::Text& AddLabel(engine::Engine& engine, engine::Transform& parent, const std::string& text, int size) {
  engine::GameObject* object = engine.CreateObject("Label", &parent);
  engine::RectTransform& rect = engine::RectTransform::Of(*object);
  rect.SetAnchors({0, 0}, {1, 1});
  rect.SetSizeDelta({0, 0});
  auto* label = object->AddComponent<engine::Text>();
  label->text = text;
  label->fontSize = size;
  label->alignment = engine::TextAnchor::MiddleCenter;
  label->color = engine::kWhite;
  label->raycastTarget = false;
  return *label;
}

engine::GameObject& AddButton(engine::Engine& engine, engine::Transform& parent, const std::string& name,
                              const std::string& text, Vector2 position, std::function<void()> onClick) {
  engine::GameObject* object = engine.CreateObject(name, &parent);
  Place(*object, {280, 56}, position);
  auto* image = object->AddComponent<engine::Image>();
  image->sprite = engine::ProceduralSprites::RoundedPlate(128, 48, 12.0f);
  image->color = kButton;
  auto* button = object->AddComponent<engine::Button>();
  button->targetGraphic = image;
  button->onClick.AddListener(std::move(onClick));
  AddLabel(engine, object->transform(), text, 22);
  return *object;
}

}  // namespace

engine::GameObject& BuildOptionsPanel(engine::Engine& engine, engine::Transform& canvas, OptionsSettings& options) {
  engine::GameObject* panel = engine.CreateObject("Options", &canvas);
  Place(*panel, {420, 400}, {0, 0});
  auto* plate = panel->AddComponent<engine::Image>();
  plate->sprite = engine::ProceduralSprites::RoundedPlate(128, 128, 20.0f);
  plate->color = kPlate;
  engine::GameObject* heading = engine.CreateObject("Heading", &panel->transform());
  Place(*heading, {400, 50}, {0, 165});
  AddLabel(engine, heading->transform(), "OPTIONS", 30).color = GameSettings::HUDColor;

  // Each toggle is a pair of buttons of which the component shows the one that fits.
  auto* fullScreen = panel->AddComponent<FullScreenButton>();
  auto toggleScreen = [screen = engine::Handle<FullScreenButton>(fullScreen)] {
    if (screen) screen->OnFullScreenButtonClick();
  };
  fullScreen->fullScreenButtons = {
      &AddButton(engine, panel->transform(), "EnterFullScreen", "FULL SCREEN", {0, 95}, toggleScreen),
      &AddButton(engine, panel->transform(), "LeaveFullScreen", "WINDOW", {0, 95}, toggleScreen)};
  auto* sound = panel->AddComponent<MusicButton>();
  auto toggleSound = [music = engine::Handle<MusicButton>(sound)] {
    if (!music) return;
    music->OnMusicButtonClick();
    music->ShowButtons();
  };
  sound->soundButtons = {&AddButton(engine, panel->transform(), "SoundOn", "SOUND: ON", {0, 30}, toggleSound),
                         &AddButton(engine, panel->transform(), "SoundOff", "SOUND: OFF", {0, 30}, toggleSound)};
  MenuWidgets widgets(engine);
  OptionsSettingsRows& rows = OptionsSettingsRows::Build(widgets, canvas);
  options.settings = &rows;
  AddButton(engine, panel->transform(), "OpenSettings", "SETTINGS", {0, -35},
            [settings = engine::Handle<OptionsSettingsRows>(&rows)] {
              if (settings) settings->Open();
            });
  AddButton(engine, panel->transform(), "OptionsClose", "CLOSE", {0, -130},
            [settings = engine::Handle<OptionsSettings>(&options)] {
              if (settings) settings->OnButtonOptionsClose();
            });
  panel->SetActive(false);
  return *panel;
}
