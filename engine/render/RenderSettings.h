// Scene-wide look: the sky behind everything, the ambient light, fog, the colour
// space of lighting and the quality level. The defaults are a flat sky, one ambient
// colour, no fog and no shadows; a map's mood turns the rest on.
#pragma once

#include <optional>

#include "engine/math/Color.h"
#include "engine/render/RenderQuality.h"

namespace engine {

struct RenderSettings {
  Color skyColor = Color::FromBytes(120, 170, 225);    // the clear colour, and the sky at the horizon
  Color ambientColor = Color::FromBytes(90, 95, 110);  // from above
  // From below: faces turned down get this, faces between a blend; none: ambientColor.
  std::optional<Color> groundAmbientColor;
  // A sky drawn from skyColor at the horizon to this colour overhead, with the sun's
  // disc (and clouds from Medium on); none: the flat clear colour.
  std::optional<Color> skyZenithColor;
  float cloudCover = 0.0f;  // 0..1
  Color fogColor = Color::FromBytes(120, 170, 225);
  float fogDensity = 0.0f;  // per unit; zero: no fog
  // Colours are display colours; lighting, fog and the sky blend in linear light.
  bool linearLighting = false;
  RenderQuality quality = RenderQuality::Low;
};

}  // namespace engine
