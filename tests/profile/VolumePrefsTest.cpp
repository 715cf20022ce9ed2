// The volume settings as stored: each key sets its bus when applied, a missing key
// is full volume, and a stored value outside 0..1 is held to it.
#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/prefs/Prefs.h"
#include "profile/PrefsFile.h"
#include "profile/VolumePrefs.h"
#include "tests/support/TestSupport.h"

using engine::AudioBus;
using engine::AudioSystem;

TEST(VolumePrefs, ApplyingSetsEachBusFromItsKey) {
  testing_support::TempFolder folder{"vantorq-volumes"};
  engine::Prefs::OpenGlobal(folder.path(), kPrefsFileName);
  struct Case {
    const char* key;  // written with 0.25; nullptr writes nothing
    float master, music, effects;
  };
  for (const Case c : {Case{nullptr, 1.0f, 1.0f, 1.0f}, Case{kVolumeMasterKey, 0.25f, 1.0f, 1.0f},
                       Case{kVolumeMusicKey, 1.0f, 0.25f, 1.0f}, Case{kVolumeEffectsKey, 1.0f, 1.0f, 0.25f}}) {
    engine::Prefs::Global().DeleteAll();
    if (c.key != nullptr) engine::Prefs::Global().SetFloat(c.key, 0.25f);
    ApplyVolumePrefs();
    EXPECT_FLOAT_EQ(AudioSystem::busVolume(AudioBus::Master), c.master) << (c.key ? c.key : "none");
    EXPECT_FLOAT_EQ(AudioSystem::busVolume(AudioBus::Music), c.music);
    EXPECT_FLOAT_EQ(AudioSystem::busVolume(AudioBus::Effects), c.effects);
  }
  engine::Prefs::Global().SetFloat(kVolumeMasterKey, 3.0f);
  engine::Prefs::Global().SetFloat(kVolumeMusicKey, -1.0f);
  ApplyVolumePrefs();
  EXPECT_FLOAT_EQ(AudioSystem::busVolume(AudioBus::Master), 1.0f);
  EXPECT_FLOAT_EQ(AudioSystem::busVolume(AudioBus::Music), 0.0f);
  EXPECT_FLOAT_EQ(AudioSystem::BusGain(AudioBus::Music), 0.0f);
  engine::Prefs::Global().DeleteAll();
  ApplyVolumePrefs();
}
