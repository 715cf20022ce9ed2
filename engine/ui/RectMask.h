// RectMask: clips what its object's children draw, and where they can be hit, to
// its object's rectangle (on screen, the rectangle's bounding box).
#pragma once

#include "engine/core/Component.h"

namespace engine {

class RectMask : public Component {};

}  // namespace engine
