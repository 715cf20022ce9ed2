// Ease: easing curves for tweens, from 0 at t = 0 to 1 at t = 1.
#pragma once

namespace engine {

enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InOutSine,
  OutBack,    // overshoots past 1 and settles
  InOutBack,  // pulls back below 0 at the start and overshoots past 1 at the end
};

// The eased value at t, clamped to 0..1 first.
float EaseValue(Ease ease, float t);

}  // namespace engine
