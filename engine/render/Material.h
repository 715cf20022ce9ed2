// Material: how a mesh looks: a base colour, an optional main texture (multiplied
// by the colour) and an optional normal map. Shared between renderers through
// std::shared_ptr: changing a shared material changes every renderer wearing it.
#pragma once

#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/render/Texture.h"

namespace engine {

struct Material {
  std::string name;
  Color color = kWhite;
  bool hasColor = true;  // false: a texture-only look whose colour nobody should copy
  std::shared_ptr<Texture> mainTexture;
  std::shared_ptr<Texture> normalMap;
  // Drawn without lighting (effects, flashes).
  bool unlit = false;
  // Above zero: the main texture is laid on by the mesh's own coordinates in units
  // (one repeat every this many units, on the face's plane) instead of its texture
  // coordinates, so that scenery of any size shows the same grain, never stretched.
  float worldRepeatUnits = 0.0f;

  static std::shared_ptr<Material> Create(Color color, std::string name = {}) {
    auto material = std::make_shared<Material>();
    material->name = std::move(name);
    material->color = color;
    return material;
  }
};

}  // namespace engine
