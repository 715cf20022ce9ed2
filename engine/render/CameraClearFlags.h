// What a camera clears before drawing.
#pragma once

namespace engine {

enum class CameraClearFlags {
  Sky,         // the sky colour of the render settings
  SolidColor,  // the camera's background colour
  Depth,       // only depth: draws over what earlier cameras drew
  Nothing,
};

}  // namespace engine
