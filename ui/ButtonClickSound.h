// ButtonClickSound: a short tick for every button the player presses, in the menus
// and in the match. One per scene, on an object of its own; it plays through its
// own (non-spatial, effects) audio source. Frame thread only.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Engine;
}  // namespace engine

class ButtonClickSound : public engine::Component {
 public:
  engine::AudioClipPtr clickSound;  // ClipSynth::Click() unless the scene sets another

  void Start() override;

 private:
  engine::Subscription clicked_;
};

// Adds an object with a ButtonClickSound and its audio source to the scene.
void AddButtonClickSound(engine::Engine& engine);
