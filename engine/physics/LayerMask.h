// Layer masks of the physics queries: bit n selects the objects on layer n
// (GameObject::layer, 0..31).
#pragma once

#include <cstdint>

namespace engine {

struct LayerMask {
  static constexpr int kDefaultLayer = 0;
  static constexpr int kIgnoreRaycastLayer = 2;  // skipped by queries unless asked for
  static constexpr int kUILayer = 5;             // the interface layer

  static constexpr uint32_t kNothing = 0u;
  static constexpr uint32_t kAllLayers = ~0u;
  // Every layer but the ignore-ray-cast layer: the default of every query.
  static constexpr uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);

  // The mask of one layer; layers outside 0..31 select nothing.
  static constexpr uint32_t Of(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }
  static constexpr bool Contains(uint32_t mask, int layer) { return (mask & Of(layer)) != 0u; }
};

}  // namespace engine
