// NavRoute: a path of the navigation mesh handed to a soldier's driver as orders:
// a walk to each ground corner, and a ladder climb (up or down) for each corner
// where a ladder link begins.
#pragma once

#include <vector>

#include "bots/NavLink.h"
#include "bots/NavWaypoint.h"

class FPSControllerDriver;
namespace engine {
class Transform;
}

// ladders is the map's "_ReferencePoints/Ladders" object (may be none: links are
// then walked as if they were ground). The path's first corner is where the
// soldier stands and gets no order.
void GiveRoute(FPSControllerDriver& driver, const std::vector<NavWaypoint>& path, const std::vector<NavLink>& links,
               engine::Transform* ladders);
