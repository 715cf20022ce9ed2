// One finger on the screen as the game reads it in a frame.
#pragma once

#include "engine/input/TouchPhase.h"
#include "engine/math/Math.h"

namespace engine {

struct Touch {
  // Stable for as long as the finger is down; the lowest free number when it goes down.
  int fingerId = 0;
  // Screen pixels, origin at the bottom-left corner.
  Vector2 position{0.0f};
  // Travel since the previous frame, in pixels.
  Vector2 deltaPosition{0.0f};
  TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
