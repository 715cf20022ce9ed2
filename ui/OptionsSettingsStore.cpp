// The player's settings in the preferences.
#include "ui/OptionsSettingsStore.h"

#include <memory>

#include "engine/prefs/Prefs.h"
#include "engine/render/RenderWorld.h"
#include "rules/GameSettings.h"
#include "rules/NameRules.h"
#include "rules/ProfanityFilter.h"

namespace OptionsSettingsStore {

PlayerSettings Load() {
  const engine::Prefs& prefs = engine::Prefs::Global();
  const PlayerSettings defaults;
  PlayerSettings s;
  s.mouseSensitivity = prefs.GetFloat(kMouseSensitivityKey, defaults.mouseSensitivity);
  s.touchSensitivity = prefs.GetFloat(kTouchSensitivityKey, defaults.touchSensitivity);
  s.invertLook = prefs.GetInt(kInvertLookKey, 0) != 0;
  s.fieldOfView = prefs.GetInt(kFieldOfViewKey, defaults.fieldOfView);
  s.graphicsQuality = prefs.GetInt(kGraphicsQualityKey, defaults.graphicsQuality);
  s.volumeMaster = prefs.GetFloat(kVolumeMasterKey, defaults.volumeMaster);
  s.volumeMusic = prefs.GetFloat(kVolumeMusicKey, defaults.volumeMusic);
  s.volumeEffects = prefs.GetFloat(kVolumeEffectsKey, defaults.volumeEffects);
  s.crosshairColour = prefs.GetInt(kCrosshairColourKey, defaults.crosshairColour);
  s.crosshairSize = prefs.GetInt(kCrosshairSizeKey, defaults.crosshairSize);
  return s.Clamped();
}

void Save(const PlayerSettings& settings) {
  engine::Prefs& prefs = engine::Prefs::Global();
  prefs.SetFloat(kMouseSensitivityKey, settings.mouseSensitivity);
  prefs.SetFloat(kTouchSensitivityKey, settings.touchSensitivity);
  prefs.SetInt(kInvertLookKey, settings.invertLook ? 1 : 0);
  prefs.SetInt(kFieldOfViewKey, settings.fieldOfView);
  // The level is stored once chosen (StoreGraphicsQuality): until then the first
  // frames of a map choose it.
  if (prefs.HasKey(kGraphicsQualityKey)) prefs.SetInt(kGraphicsQualityKey, settings.graphicsQuality);
  prefs.SetFloat(kVolumeMasterKey, settings.volumeMaster);
  prefs.SetFloat(kVolumeMusicKey, settings.volumeMusic);
  prefs.SetFloat(kVolumeEffectsKey, settings.volumeEffects);
  prefs.SetInt(kCrosshairColourKey, settings.crosshairColour);
  prefs.SetInt(kCrosshairSizeKey, settings.crosshairSize);
  prefs.Save();
}

void Apply(const PlayerSettings& settings) {
  GameSettings::mouseLookScale = settings.mouseSensitivity;
  GameSettings::touchLookScale = settings.touchSensitivity;
  GameSettings::invertLook = settings.invertLook;
  // Not while aiming: the weapon puts the field of view back when the aim ends.
  if (GameSettings::currentFOV == GameSettings::defaultFOV) GameSettings::currentFOV = settings.fieldOfView;
  GameSettings::defaultFOV = static_cast<float>(settings.fieldOfView);
  const auto& colour = PlayerSettings::kCrosshairColours[static_cast<size_t>(settings.crosshairColour)];
  GameSettings::crosshairColor = colour.color;
  GameSettings::crosshairLength = static_cast<float>(settings.crosshairSize);
  // Save() wrote the volumes first: the mixer takes them from the preferences.
  ApplyVolumePrefs();
}

void ApplyGraphics(engine::Engine& engine, const PlayerSettings& settings) {
  engine::RenderWorld::Of(engine).settings.quality =
      static_cast<engine::RenderQuality>(PlayerSettings::StepGraphicsQuality(settings.graphicsQuality, 0));
}

bool GraphicsQualityChosen() { return engine::Prefs::Global().HasKey(kGraphicsQualityKey); }

void StoreGraphicsQuality(int level) {
  engine::Prefs& prefs = engine::Prefs::Global();
  prefs.SetInt(kGraphicsQualityKey, PlayerSettings::StepGraphicsQuality(level, 0));
  prefs.Save();
}

std::string Nickname() { return engine::Prefs::Global().GetString(kNicknameKey); }

std::string SetNickname(const std::string& nickname) {
  static const std::unique_ptr<ProfanityFilter> filter =
      std::make_unique<ProfanityFilter>(ProfanityFilter::FromSources({}));  // every list, as for room names
  const std::string refusal = NameRules::Refusal(nickname, *filter, "Nickname");
  if (!refusal.empty()) return refusal;
  engine::Prefs& prefs = engine::Prefs::Global();
  prefs.SetString(kNicknameKey, nickname);
  prefs.Save();
  return "";
}

}  // namespace OptionsSettingsStore
