// MusicButton: the sound on/off button. When enabled it shows the picture of the
// current state (sound on or off); a click switches the global volume between
// 1 and 0.
#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

class MusicButton : public engine::Component {
 public:
  // 0: shown while the sound is on, 1: shown while it is off.
  std::array<engine::Handle<engine::GameObject>, 2> soundButtons;

  void OnEnable() override { ShowButtons(); }
  void OnMusicButtonClick();
  // Shows the picture of the current state; buttons that swap on click call it too.
  void ShowButtons();
};
