// Surface: the kinds of material the scenery is made of, each with a picture the
// program paints at load (SurfaceTextures) and the size of one repeat in world units.
#pragma once

#include <optional>
#include <string_view>

namespace engine {

enum class Surface { Concrete, Brick, Plaster, Wood, Metal, Asphalt, Grass, RoofTiles, CryptStone, Water, Sand };

// The name used in map files ("concrete", "roof tiles" is "roofTiles"); none for an unknown name.
std::optional<Surface> SurfaceNamed(std::string_view name);
std::string_view SurfaceName(Surface surface);
// World units covered by one repeat of the surface's picture.
float SurfaceRepeatUnits(Surface surface);

}  // namespace engine
