// SurfaceTextures: the pictures of the scenery's surfaces, painted by the program
// from seamless noise and simple patterns (no image files). Each picture is mostly
// light grey detail around full brightness, so that a piece's own colour tints it;
// the pictures repeat, mipmap and filter, and tile without a seam.
//
// Painted once per process and shared (a weak cache: a picture no material wears
// any longer is painted again when asked for). Frame thread only.
#pragma once

#include <memory>

#include "engine/render/Material.h"
#include "engine/render/Surface.h"
#include "engine/render/Texture.h"

namespace engine {

class SurfaceTextures {
 public:
  static constexpr int kSize = 256;

  // The shared picture of a surface (kSize x kSize, repeating, mipmapped).
  static std::shared_ptr<Texture> Get(Surface surface);
  // Paints a picture afresh at any power-of-two size (tests and tools).
  static std::shared_ptr<Texture> Paint(Surface surface, int size);
  // A material of the given colour wearing the surface, repeating every
  // SurfaceRepeatUnits(surface) world units.
  static std::shared_ptr<Material> MaterialFor(Surface surface, Color color, std::string name = {});
};

}  // namespace engine
