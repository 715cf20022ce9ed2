// FullScreenButton: of its two buttons, shows the one that enters full screen
// while windowed and the one that leaves it while in full screen; a click on
// either toggles the mode.
#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

class FullScreenButton : public engine::Component {
 public:
  // 0: the button that enters full screen, 1: the one that leaves it.
  std::array<engine::Handle<engine::GameObject>, 2> fullScreenButtons;

  void OnEnable() override;
  void Update() override;
  void OnFullScreenButtonClick();

 private:
  void ShowButtons();
};
