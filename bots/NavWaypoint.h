// NavWaypoint: one corner of a path on the navigation mesh. A corner where a
// link begins names it; the corner after it is the link's other end.
#pragma once

#include "engine/math/Math.h"

struct NavWaypoint {
  engine::Vector3 point{0.0f};
  int link = -1;  // index into NavGeometry::links of the link that starts here, -1 for ground
};
