// ExplosionForce: orientation, lifetime and the drawn blast sound.
#include "weapons/ExplosionForce.h"

#include <utility>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/math/Rotation.h"

void ExplosionForce::Awake() {
  if (myaudio == nullptr) myaudio = gameObject().GetComponent<engine::AudioSource>();
}

void ExplosionForce::Start() {
  transform().SetRotation(engine::math::Euler(myrotation));
  engine().Destroy(&gameObject(), waitTime);
  if (explodeSounds.size() < 2 || myaudio == nullptr) {
    static bool logged = false;
    if (!logged) {
      logged = true;
      engine::Log::Warning("weapons: an explosion needs an audio source and at least two sounds; it stays silent");
    }
    return;
  }
  engine::Random& random = engine::Random::Global();
  const size_t a = static_cast<size_t>(random.Range(1, static_cast<int>(explodeSounds.size())));
  if (ifMenu) myaudio->volume = kMenuVolume;
  myaudio->clip = explodeSounds[a];
  myaudio->pitch = 0.9f + 0.1f * random.Value();
  myaudio->Play();
  std::swap(explodeSounds[a], explodeSounds[0]);
}
