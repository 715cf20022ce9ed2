// Round clock arithmetic.
#include "rules/RoundClock.h"

#include <cmath>
#include <cstdio>

#include "engine/math/Math.h"

namespace RoundClock {

float ElapsedSeconds(float netTimeSeconds, float referenceTime) {
  return engine::math::RoundToEven(10.0f * (netTimeSeconds - referenceTime)) / 10.0f;
}

std::string Format(float secondsLeft, float* minutesOut, float* secondsOut) {
  const int c = static_cast<int>(std::ceil(secondsLeft));
  // The clock never shows a negative time; a late frame can overshoot by a tenth.
  const int whole = c < 0 ? 0 : c;
  const int seconds = whole % 60;
  const int minutes = (whole / 60) % 60;
  if (minutesOut) *minutesOut = static_cast<float>(minutes);
  if (secondsOut) *secondsOut = static_cast<float>(seconds);
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d", minutes, seconds);
  return text;
}

}  // namespace RoundClock
