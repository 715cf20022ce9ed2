// Light: a directional light or a point light on a scene object. The renderer
// uses the brightest enabled directional light and the point lights nearest to
// each camera (up to Renderer::kMaxPointLights).
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/LightType.h"

namespace engine {

class Light : public Component {
 public:
  LightType type = LightType::Directional;
  Color color = kWhite;
  float intensity = 1.0f;
  float range = 10.0f;  // point lights: units

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
