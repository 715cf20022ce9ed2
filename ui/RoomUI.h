// The in-match touch controls and heads-up display. Only the entry point the
// match start-up calls exists so far; the joystick, look drag, buttons and the
// HUD join it with the in-match controls.
#pragma once

#include "engine/core/Component.h"

class RoomUI : public engine::Component {
 public:
  // Creates the on-screen buttons once the match controller is set up.
  void AddMobileButtons() { mobileButtonsAdded = true; }
  bool mobileButtonsAdded = false;
};
