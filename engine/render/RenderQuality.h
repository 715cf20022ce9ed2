// RenderQuality: how much the renderer spends on a frame. Low keeps to the cost
// of the plain look (for weak phones): the maps' colours, light and fog, without
// the surfaces' pictures, the sky or shadows. Medium adds the pictures, the sky
// with its clouds and the sun's shadow map (2x2 filtered comparisons); High a
// finer, softer shadow (4x4) over a wider area.
#pragma once

namespace engine {

enum class RenderQuality { Low, Medium, High };

}  // namespace engine
