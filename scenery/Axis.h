// Axis: the pose component a sine movement drives.
#pragma once

#include <cstdint>

enum class Axis : int32_t {
  NONE = 0,
  POSITION_X = 1,
  POSITION_Y = 2,
  POSITION_Z = 3,
  ROTATION_X = 4,
  ROTATION_Y = 5,
  ROTATION_Z = 6,
  SCALE_X = 7,
  SCALE_Y = 8,
  SCALE_Z = 9,
};
