// AudioSource: starting and stopping voices; the mixing is in AudioSystem.
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

bool AudioSource::CanPlay(const char* operation) const {
  if (isActiveAndEnabled()) return true;
  // Sound from an inactive object would never be heard; say so instead of queueing it.
  Log::Warning(std::string("AudioSource.") + operation + ": the source on '" + gameObject().name + "' is not active");
  return false;
}

void AudioSource::Play() {
  if (!CanPlay("Play")) return;
  main_ = Voice{clip, 0.0, 0.0, 1.0f, clip != nullptr};
}

void AudioSource::PlayDelayed(float delaySeconds) {
  if (!CanPlay("PlayDelayed")) return;
  main_ = Voice{clip, 0.0, std::max(0.0f, delaySeconds), 1.0f, clip != nullptr};
}

void AudioSource::PlayOneShot(AudioClipPtr oneShot, float volumeScale) {
  if (oneShot == nullptr || !CanPlay("PlayOneShot")) return;
  oneShots_.push_back(Voice{std::move(oneShot), 0.0, 0.0, std::max(0.0f, volumeScale), true});
}

void AudioSource::Stop() {
  main_ = Voice{};
  oneShots_.clear();
}

float AudioSource::time() const {
  if (!main_.active || main_.clip == nullptr) return 0.0f;
  return static_cast<float>(main_.position / main_.clip->sampleRate());
}

void AudioSource::OnEnable() {
  AudioSystem::Ensure(engine()).Register(this);
  if (playOnEnable) Play();
}

void AudioSource::OnDisable() {
  Stop();
  if (auto* system = engine().FindSubsystem<AudioSystem>()) system->Unregister(this);
}

}  // namespace engine
