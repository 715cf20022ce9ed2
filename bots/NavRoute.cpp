// NavRoute: corners to driver orders.
#include "bots/NavRoute.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "player/FPSControllerDriver.h"

// Turns a path into driver orders leg by leg, looking at the corner each leg leaves. If a link
// begins there and its ladder is found by name, the leg is a climb, upwards when the far end is
// higher; otherwise it is a walk. Paths with fewer than two corners give no orders.
void GiveRoute(FPSControllerDriver& driver, const std::vector<NavWaypoint>& path, const std::vector<NavLink>& links,
               engine::Transform* ladders) {
  for (size_t i = 1; i < path.size(); ++i) {
    const NavWaypoint& corner = path[i - 1];
    if (corner.link >= 0 && static_cast<size_t>(corner.link) < links.size() && ladders != nullptr) {
      if (engine::Transform* ladder = ladders->Find(links[static_cast<size_t>(corner.link)].ladder)) {
        // The climb ends at the link's other end, path[i].
        driver.ClimbLadder(*ladder, path[i].point.y > corner.point.y);
        continue;
      }
    }
    driver.WalkTo(path[i].point);
  }
}
