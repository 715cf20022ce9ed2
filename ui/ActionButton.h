// One on-screen action button of the touch controls (fire, reload, aim, jump,
// switch weapon, auto-fire): its plate, its icon and its hit zone.
#pragma once

#include "engine/core/Handle.h"
#include "engine/math/Rect.h"

namespace engine {
class Image;
}

struct ActionButton {
  engine::Handle<engine::Image> background;  // button plate
  engine::Handle<engine::Image> icon;        // button symbol
  // Hit zone: x is the distance from the right screen edge to the zone's right
  // edge, y the zone's bottom (pixels from the bottom), then width and height.
  engine::Rect mainArea;
  bool isActive = false;  // fire button only: held by a finger
  int touchID = -1;       // fire button only: the holding finger
};
