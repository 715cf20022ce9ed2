// The settings window: its rows, their steps and the nickname.
#include "ui/OptionsSettingsRows.h"

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/KeyBindingRows.h"
#include "ui/KeyBindings.h"
#include "ui/MenuWidgets.h"
#include "ui/OptionsSettingsStore.h"

using Row = OptionsSettingsRows::Row;
using Place = MenuWidgets::Place;

namespace {

struct RowSpec {
  Row row;
  const char* name;
  const char* caption;
};
// Left column: the look and the picture; right column: the sound and the crosshair.
constexpr RowSpec kRows[OptionsSettingsRows::kRowCount] = {
    {Row::MouseLook, "MouseLook", "MOUSE LOOK"},
    {Row::TouchLook, "TouchLook", "TOUCH LOOK"},
    {Row::InvertLook, "InvertLook", "INVERT LOOK"},
    {Row::FieldOfView, "FieldOfView", "FIELD OF VIEW"},
    {Row::Graphics, "Graphics", "GRAPHICS"},
    {Row::MasterVolume, "MasterVolume", "VOLUME"},
    {Row::MusicVolume, "MusicVolume", "MUSIC"},
    {Row::EffectsVolume, "EffectsVolume", "EFFECTS"},
    {Row::CrosshairColour, "CrosshairColour", "CROSSHAIR"},
    {Row::CrosshairSize, "CrosshairSize", "CROSSHAIR SIZE"},
};

std::string Tenths(float value) {
  const int tenths = static_cast<int>(std::lround(value * 10.0f));
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

std::string Percent(float value) { return std::to_string(static_cast<int>(std::lround(value * 100.0f))) + " %"; }

}  // namespace

OptionsSettingsRows& OptionsSettingsRows::Build(MenuWidgets& widgets, engine::Transform& canvas) {
  engine::Image& plate = widgets.Plate("SettingsWindow", canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {1040, 600}, {0, 0}},
                                       engine::Color::FromBytes(14, 18, 30, 245));
  engine::Transform& w = plate.transform();
  auto* rows = plate.gameObject().AddComponent<OptionsSettingsRows>();
  widgets.Label("Heading", w, {{0.5f, 1}, {0.5f, 1}, {600, 56}, {0, -10}}, "SETTINGS", 32,
                engine::TextAnchor::MiddleCenter, MenuWidgets::kTextColor, true);
  const engine::Handle<OptionsSettingsRows> handle(rows);
  for (size_t i = 0; i < kRowCount; ++i) {
    const RowSpec& spec = kRows[i];
    const float x = i < 5 ? 30.0f : 530.0f;
    const float y = -80.0f - 60.0f * static_cast<float>(i % 5);
    rows->values_[i] = &widgets.Selector(spec.name, w, {{0, 1}, {0, 0.5f}, {480, 46}, {x, y}}, spec.caption,
                                         [handle, row = spec.row](int steps) {
                                           if (handle) handle->Step(row, steps);
                                         });
  }
  widgets.Label("NicknameCaption", w, {{0, 0}, {0, 0.5f}, {170, 48}, {30, 150}}, "NICKNAME", 20,
                engine::TextAnchor::MiddleLeft, MenuWidgets::kDimText, true);
  rows->nickname_ = &widgets.InputField("NicknameInput", w, {{0, 0}, {0, 0.5f}, {330, 48}, {200, 150}}, "Nickname", 40);
  widgets.Button("NicknameSet", w, {{0, 0}, {0, 0.5f}, {150, 48}, {545, 150}}, "SET", [handle] {
    if (handle) handle->TakeNickname();
  });
  rows->nicknameMessage_ = &widgets.Label("NicknameMessage", w, {{0, 0}, {0, 0.5f}, {600, 30}, {200, 110}}, "", 18,
                                          engine::TextAnchor::MiddleLeft, MenuWidgets::kDimText);
  widgets.Button("SettingsBack", w, {{0.5f, 0}, {0.5f, 0}, {220, 56}, {0, 24}}, "BACK", [handle] {
    if (handle) handle->Close();
  });
  // The key rows cover this window (built last, drawn over it), opened from its KEYS.
  engine::Button& keysButton = widgets.Button("KeysButton", w, {{1, 0}, {1, 0}, {220, 56}, {-30, 24}}, "KEYS", {});
  KeyBindingRows& keys = KeyBindingRows::Build(widgets, w);
  keysButton.onClick.AddListener([keys = engine::Handle<KeyBindingRows>(&keys)] {
    if (keys) keys->Open();
  });
  // The stored settings hold from the start, whether or not the window is opened.
  KeyBindings::Current() = KeyBindings::Load();
  rows->settings_ = OptionsSettingsStore::Load();
  OptionsSettingsStore::Apply(rows->settings_);
  OptionsSettingsStore::ApplyGraphics(rows->engine(), rows->settings_);
  rows->Refresh();
  plate.gameObject().SetActive(false);
  return *rows;
}

void OptionsSettingsRows::Open() {
  gameObject().SetActive(true);
  // The level may have been chosen from the first frames since the window was built.
  settings_.graphicsQuality = OptionsSettingsStore::Load().graphicsQuality;
  if (nickname_) nickname_->SetText(OptionsSettingsStore::Nickname());
  if (nicknameMessage_) nicknameMessage_->text = "";
  Refresh();
}

void OptionsSettingsRows::Close() { gameObject().SetActive(false); }

bool OptionsSettingsRows::isOpen() const { return gameObject().activeSelf(); }

void OptionsSettingsRows::Step(Row row, int steps) {
  PlayerSettings& s = settings_;
  switch (row) {
    case Row::MouseLook: s.mouseSensitivity = PlayerSettings::StepSensitivity(s.mouseSensitivity, steps); break;
    case Row::TouchLook: s.touchSensitivity = PlayerSettings::StepSensitivity(s.touchSensitivity, steps); break;
    case Row::InvertLook: s.invertLook = !s.invertLook; break;
    case Row::FieldOfView: s.fieldOfView = PlayerSettings::StepFieldOfView(s.fieldOfView, steps); break;
    case Row::Graphics:
      s.graphicsQuality = PlayerSettings::StepGraphicsQuality(s.graphicsQuality, steps);
      OptionsSettingsStore::StoreGraphicsQuality(s.graphicsQuality);
      break;
    case Row::MasterVolume: s.volumeMaster = PlayerSettings::StepVolume(s.volumeMaster, steps); break;
    case Row::MusicVolume: s.volumeMusic = PlayerSettings::StepVolume(s.volumeMusic, steps); break;
    case Row::EffectsVolume: s.volumeEffects = PlayerSettings::StepVolume(s.volumeEffects, steps); break;
    case Row::CrosshairColour: s.crosshairColour = PlayerSettings::StepCrosshairColour(s.crosshairColour, steps); break;
    case Row::CrosshairSize: s.crosshairSize = PlayerSettings::StepCrosshairSize(s.crosshairSize, steps); break;
  }
  OptionsSettingsStore::Save(settings_);
  OptionsSettingsStore::Apply(settings_);
  OptionsSettingsStore::ApplyGraphics(engine(), settings_);
  Refresh();
}

void OptionsSettingsRows::TakeNickname() {
  if (!nickname_) return;
  const std::string refusal = OptionsSettingsStore::SetNickname(nickname_->text());
  // A refused nickname stays in the field to be mended.
  if (nicknameMessage_) nicknameMessage_->text = refusal.empty() ? "Nickname set: " + nickname_->text() : refusal;
}

std::string OptionsSettingsRows::ValueText(Row row) const {
  const PlayerSettings& s = settings_;
  switch (row) {
    case Row::MouseLook: return Tenths(s.mouseSensitivity);
    case Row::TouchLook: return Tenths(s.touchSensitivity);
    case Row::InvertLook: return s.invertLook ? "ON" : "OFF";
    case Row::FieldOfView: return std::to_string(s.fieldOfView);
    case Row::Graphics: return s.graphicsQuality >= 2 ? "HIGH" : s.graphicsQuality == 1 ? "MEDIUM" : "LOW";
    case Row::MasterVolume: return Percent(s.volumeMaster);
    case Row::MusicVolume: return Percent(s.volumeMusic);
    case Row::EffectsVolume: return Percent(s.volumeEffects);
    case Row::CrosshairColour:
      return std::string(PlayerSettings::kCrosshairColours[static_cast<size_t>(s.crosshairColour)].name);
    case Row::CrosshairSize: return std::to_string(s.crosshairSize);
  }
  return "";
}

void OptionsSettingsRows::Refresh() {
  for (size_t i = 0; i < kRowCount; ++i) {
    if (values_[i]) values_[i]->text = ValueText(kRows[i].row);
  }
}
