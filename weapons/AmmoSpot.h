// An ammunition spot placed at each of the map's buy spots. Only the references
// the match wiring sets exist so far; refills join it with the weapons.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class RoomController;
namespace engine {
class Transform;
}

class AmmoSpot : public engine::Component {
 public:
  engine::Handle<RoomController> rc;
  engine::Transform* thisT = nullptr;  // the spot's own transform
};
