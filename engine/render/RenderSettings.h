// Scene-wide look: the sky colour behind everything and the ambient light.
#pragma once

#include "engine/math/Color.h"

namespace engine {

struct RenderSettings {
  Color skyColor = Color::FromBytes(120, 170, 225);
  Color ambientColor = Color::FromBytes(90, 95, 110);
};

}  // namespace engine
