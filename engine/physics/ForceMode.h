// How Rigidbody::AddForce interprets its vector.
#pragma once

namespace engine {

enum class ForceMode {
  Force,           // newtons, applied over the next physics step: dv = F * step / mass
  Acceleration,    // units/s^2, applied over the next physics step regardless of mass: dv = a * step
  Impulse,         // newton-seconds, applied at once: dv = J / mass
  VelocityChange,  // units/s, applied at once regardless of mass
};

}  // namespace engine
