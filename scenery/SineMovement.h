// SineMovement: one sine wave of a SmoothSineMovement: which pose component it
// drives, its amplitude, its period (`frequency`, seconds), its phase offset `x`
// (seconds), whether it sets the component from the start pose (`absolute`) or
// steps it every frame, whether it only ever goes one way (`infinite`: the
// absolute value), and the lowest value it gives (`min`).
#pragma once

#include "scenery/Axis.h"

struct SineMovement {
  Axis axis = Axis::NONE;
  float amplitude = 0.0f;
  float frequency = 0.0f;  // the period, seconds
  bool absolute = false;
  bool infinite = false;
  float x = 0.0f;  // phase offset, seconds
  float min = 0.0f;
};
