// The volume settings: preferences keys to the mixer's bus volumes.
#include "profile/VolumePrefs.h"

#include "engine/audio/AudioSystem.h"
#include "engine/prefs/Prefs.h"

void ApplyVolumePrefs() {
  const engine::Prefs& prefs = engine::Prefs::Global();
  engine::AudioSystem::SetBusVolume(engine::AudioBus::Master, prefs.GetFloat(kVolumeMasterKey, 1.0f));
  engine::AudioSystem::SetBusVolume(engine::AudioBus::Music, prefs.GetFloat(kVolumeMusicKey, 1.0f));
  engine::AudioSystem::SetBusVolume(engine::AudioBus::Effects, prefs.GetFloat(kVolumeEffectsKey, 1.0f));
}
