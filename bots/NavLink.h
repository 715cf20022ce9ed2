// NavLink: a way between two points of the navigation mesh that is not walked on
// the ground, such as a ladder from its foot onto the roof it leans on. Both ends
// are world points (units) on the walkable surfaces; links run both ways.
#pragma once

#include <string>

#include "engine/math/Math.h"

struct NavLink {
  engine::Vector3 from{0.0f};  // the lower end (a ladder's foot)
  engine::Vector3 to{0.0f};    // the upper end (on top)
  std::string ladder;          // name of the ladder object under "_ReferencePoints/Ladders"
};
