// RenderQuality: how much the renderer spends on a frame. Low draws textured,
// lit surfaces without shadows (for weak phones); Medium adds the sun's shadow map
// (2x2 filtered comparisons) and the clouds; High a finer, softer shadow (4x4) over a
// wider area.
#pragma once

namespace engine {

enum class RenderQuality { Low, Medium, High };

}  // namespace engine
