// Colour helpers.
#include "engine/math/Color.h"

#include "engine/math/Math.h"

namespace engine {

Color Color::FromBytes(int r, int g, int b, int a) { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

Color Color::Lerp(const Color& from, const Color& to, float t) {
  return {math::Lerp(from.r, to.r, t), math::Lerp(from.g, to.g, t), math::Lerp(from.b, to.b, t),
          math::Lerp(from.a, to.a, t)};
}

}  // namespace engine
