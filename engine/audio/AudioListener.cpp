// AudioListener: the global volume and the listener's registration with the mixer.
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/math/Math.h"

namespace engine {

namespace {
float globalVolume = 1.0f;
}  // namespace

float AudioListener::volume() { return globalVolume; }
void AudioListener::SetVolume(float volume) { globalVolume = math::Clamp01(volume); }

void AudioListener::OnEnable() { AudioSystem::Ensure(engine()).SetListener(this); }

void AudioListener::OnDisable() {
  if (auto* system = engine().FindSubsystem<AudioSystem>()) system->ClearListener(this);
}

}  // namespace engine
