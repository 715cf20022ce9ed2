// The arithmetic of the round clock: elapsed time in tenths of a second and the
// "mm:ss" text of the time left.
#pragma once

#include <string>

namespace RoundClock {

// Seconds since the reference time, rounded to tenths (halves to the even tenth).
float ElapsedSeconds(float netTimeSeconds, float referenceTime);
// "{minutes:00}:{seconds:00}" of the time left rounded up to whole seconds.
std::string Format(float secondsLeft, float* minutes = nullptr, float* seconds = nullptr);

}  // namespace RoundClock
