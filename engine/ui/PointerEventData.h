// What a pointer handler learns of one pointer event.
#pragma once

#include "engine/math/Math.h"

namespace engine {

struct PointerEventData {
  int pointerId = 0;            // the finger (the mouse acts as a finger)
  Vector2 position{0.0f};       // screen pixels, bottom-left origin
  Vector2 delta{0.0f};          // travel since the previous frame
  Vector2 pressPosition{0.0f};  // where the pointer went down
  Vector2 scrollDelta{0.0f};    // wheel travel (scroll events)
};

}  // namespace engine
