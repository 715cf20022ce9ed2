// Which parts of a character controller's capsule touched something during a Move.
#pragma once

#include <cstdint>

namespace engine {

enum class CollisionFlags : uint8_t {
  None = 0,
  Sides = 1,  // the cylinder part between the two hemispheres
  Above = 2,  // the upper hemisphere
  Below = 4,  // the lower hemisphere: the controller is grounded
};

constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
  return static_cast<CollisionFlags>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) { return a = a | b; }
constexpr bool HasFlag(CollisionFlags flags, CollisionFlags flag) {
  return (static_cast<uint8_t>(flags) & static_cast<uint8_t>(flag)) != 0;
}

}  // namespace engine
