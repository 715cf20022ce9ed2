// The player's settings in the preferences, and their effect on the game: the
// look, the field of view and the crosshair go to GameSettings; the volumes are
// stored under VolumeMaster, VolumeMusic and VolumeEffects (floats 0..1) and
// handed to the mixer. The nickname is stored under PlayerName once it passes the name
// check. Frame thread; reads and writes engine::Prefs::Global().
#pragma once

#include <string>

#include "profile/VolumePrefs.h"
#include "rules/PlayerSettings.h"

namespace engine {
class Engine;
}

namespace OptionsSettingsStore {

inline constexpr const char* kMouseSensitivityKey = "MouseSensitivity";
inline constexpr const char* kTouchSensitivityKey = "TouchSensitivity";
inline constexpr const char* kInvertLookKey = "InvertLook";
inline constexpr const char* kFieldOfViewKey = "FieldOfView";
inline constexpr const char* kGraphicsQualityKey = "GraphicsQuality";
// The volumes' keys are the audio's own (profile/VolumePrefs.h).
inline constexpr const char* kVolumeMasterKey = ::kVolumeMasterKey;
inline constexpr const char* kVolumeMusicKey = ::kVolumeMusicKey;
inline constexpr const char* kVolumeEffectsKey = ::kVolumeEffectsKey;
inline constexpr const char* kCrosshairColourKey = "CrosshairColour";
inline constexpr const char* kCrosshairSizeKey = "CrosshairSize";
inline constexpr const char* kNicknameKey = "PlayerName";

// The stored settings (defaults for keys never written), in range.
PlayerSettings Load();
// Writes every setting and saves the file.
void Save(const PlayerSettings& settings);
// Puts the settings into effect for the frames that follow.
void Apply(const PlayerSettings& settings);
// The graphics quality into the engine's renderer settings.
void ApplyGraphics(engine::Engine& engine, const PlayerSettings& settings);
// Whether the player (or the first frames) has chosen a graphics quality yet.
bool GraphicsQualityChosen();
// Stores a chosen level (0 low .. 2 high) and saves the file.
void StoreGraphicsQuality(int level);

// The stored nickname; empty when none.
std::string Nickname();
// Why the nickname is refused (empty when it is taken): stored and saved only
// when it passes the name check.
std::string SetNickname(const std::string& nickname);

}  // namespace OptionsSettingsStore
