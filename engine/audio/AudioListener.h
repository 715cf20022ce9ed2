// AudioListener: the ears of the scene, and the global listener volume.
//
// The volume is process-wide (the sound on/off button of the menus sets it) and
// scales everything every mixer plays. The component, usually on the camera, is
// where spatial sources are heard from: the most recently enabled listener of an
// engine wins. Frame thread only.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class AudioListener : public Component {
 public:
  // Global volume 0..1; 1 at start.
  static float volume();
  // Clamped to 0..1.
  static void SetVolume(float volume);

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
