// One finger tracker of the touch controls: the virtual joystick (with its ring
// and knob) or the look drag. Screen pixels, origin at the bottom-left corner.
#pragma once

#include "engine/core/Handle.h"
#include "engine/math/Math.h"
#include "engine/math/Rect.h"

namespace engine {
class Image;
}

struct TouchMovements {
  engine::Handle<engine::Image> backgroundCircle;  // joystick ring (joystick only)
  engine::Handle<engine::Image> mainButton;        // joystick knob (joystick only)
  // The knob's rest rectangle and the zone where the joystick can be grabbed.
  engine::Rect defaultArea;
  // Joystick: the finger's offset inside the knob when grabbed. Look: the finger
  // position already turned into look input.
  engine::Vector2 touchOffset{0.0f};
  engine::Vector2 currentTouchPos{0.0f};
  int touchID = -1;  // the owning finger, -1 when released
  bool isActive = false;
};
