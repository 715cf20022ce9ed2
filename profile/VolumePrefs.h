// The three volume settings (master, music, effects) as the preferences keep them,
// and the call that hands them to the mixer. The options screen writes the keys
// and calls ApplyVolumePrefs(); the game calls it once at start. Frame thread only;
// needs the global preferences open (engine::Prefs::OpenGlobal).
#pragma once

inline constexpr char kVolumeMasterKey[] = "VolumeMaster";
inline constexpr char kVolumeMusicKey[] = "VolumeMusic";
inline constexpr char kVolumeEffectsKey[] = "VolumeEffects";

// Reads the three keys (floats 0..1, 1 when missing; out-of-range values are
// clamped) and sets the mixer's Master, Music and Effects bus volumes from them.
void ApplyVolumePrefs();
