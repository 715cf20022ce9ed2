// ExplosionForce: the explosion effect a rocket leaves where it hits. At creation
// it turns to `myrotation`, plays one of its sounds at a slightly varied pitch and
// removes itself `waitTime` seconds later.
//
// The sound is drawn from slots 1.. of `explodeSounds` and then moved to slot 0, so
// the same blast is never heard twice in a row. With fewer than two clips there is
// nothing to draw: the effect stays silent and logs that once per process.
#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {
class AudioSource;
}

class ExplosionForce : public engine::Component {
 public:
  float power = 200.0f;                    // kept with the template's settings; nothing reads it
  float waitTime = 5.0f;                   // seconds the effect object lives
  float damage = 150.0f;                   // kept with the template's settings; the blast damage is the launcher's
  engine::AudioSource* myaudio = nullptr;  // found on the object at creation when not set
  std::vector<engine::AudioClipPtr> explodeSounds;
  engine::Vector3 myrotation{0.0f};  // Euler angles, degrees
  bool ifMenu = false;               // plays in the menu scene: quieter

  static constexpr float kMenuVolume = 0.3f;

  void Awake() override;
  void Start() override;
};
