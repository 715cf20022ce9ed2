// Kinds of light.
#pragma once

namespace engine {

enum class LightType {
  Directional,  // parallel rays along the light's forward axis, everywhere
  Point,        // from the light's position, fading to nothing at its range
};

}  // namespace engine
