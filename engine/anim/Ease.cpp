// Ease: the curves; the back curves use the usual overshoot of 1.70158.
#include "engine/anim/Ease.h"

#include <cmath>

#include "engine/math/Math.h"

namespace engine {

namespace {
// Computes each easing curve in closed form from a clamped t, with the back curves sharing the
// overshoot constants below.
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;
}  // namespace

float EaseValue(Ease ease, float t) {
  t = math::Clamp01(t);
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1.0f - (1.0f - t) * (1.0f - t);
    case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Ease::InOutSine: return 0.5f - 0.5f * std::cos(math::kPi * t);
    case Ease::OutBack: {
      // u runs from -1 to 0: at -1 the sum is 1 - 2.70158 + 1.70158 = 0, and at 0 it is 1.
      const float u = t - 1.0f;
      return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack: {
      if (t < 0.5f) {
        const float u = 2.0f * t;
        return 0.5f * (u * u * ((kBackInOut + 1.0f) * u - kBackInOut));
      }
      // u runs from -1 to 0 here, and both halves give 0.5 at t = 0.5, so the curve has no step.
      const float u = 2.0f * t - 2.0f;
      return 0.5f * (u * u * ((kBackInOut + 1.0f) * u + kBackInOut) + 2.0f);
    }
  }
  return t;
}

}  // namespace engine
