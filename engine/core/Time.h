// Frame and physics-step time as the components read it.
//
// Game time is kept in whole microseconds so that a manual clock stepping 0.1 s
// ten times lands exactly on 1 s; the float views are for game code.
#pragma once

#include <cstdint>

namespace engine {

class Time {
 public:
  static constexpr int64_t kFixedStepMicroseconds = 20000;  // 0.02 s physics step
  static constexpr int64_t kMaxFrameMicroseconds = 333333;  // longer frames are clamped

  // Seconds since the engine started, at the start of this frame.
  float time() const { return static_cast<float>(timeMicroseconds_ / 1e6); }
  double timeAsDouble() const { return static_cast<double>(timeMicroseconds_) / 1e6; }
  int64_t timeMicroseconds() const { return timeMicroseconds_; }
  // Seconds since the previous frame; inside a physics step, the fixed step.
  float deltaTime() const { return inFixedStep_ ? fixedDeltaTime() : static_cast<float>(deltaMicroseconds_ / 1e6); }
  float fixedDeltaTime() const { return static_cast<float>(kFixedStepMicroseconds / 1e6); }
  // Time of the physics step being run (or of the last one).
  float fixedTime() const { return static_cast<float>(fixedTimeMicroseconds_ / 1e6); }
  // Frames begun since start; the first frame is 1.
  int64_t frameCount() const { return frameCount_; }
  bool inFixedStep() const { return inFixedStep_; }

 private:
  friend class Engine;
  int64_t timeMicroseconds_ = 0;
  int64_t deltaMicroseconds_ = 0;
  int64_t fixedTimeMicroseconds_ = 0;
  int64_t frameCount_ = 0;
  bool inFixedStep_ = false;
};

}  // namespace engine
