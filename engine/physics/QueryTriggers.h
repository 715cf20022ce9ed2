// Whether a physics query reports trigger volumes.
#pragma once

namespace engine {

enum class QueryTriggers {
  UseGlobal,  // PhysicsWorld::queriesHitTriggers decides (true unless changed)
  Collide,    // triggers are hit like solid colliders
  Ignore,     // triggers are skipped
};

}  // namespace engine
