// StateBuffer: the received positions of a remote soldier, newest first, and the
// delayed playback that interpolates between them. A fixed array of 20 entries
// is shifted in place on every message; nothing is allocated. Until the first
// message every entry is the world origin at time 0. There is no extrapolation:
// past the newest entry the soldier stands at the newest position.
#pragma once

#include <array>
#include <optional>

#include "engine/math/Math.h"

class StateBuffer {
 public:
  struct State {
    double timestamp = 0.0;  // room clock at which the sender wrote it
    engine::Vector3 pos{0.0f};
  };
  static constexpr int kSize = 20;

  std::array<State, kSize> states{};
  int count = 0;  // valid entries, at most kSize

  // Adds the newest entry; false when the buffer is then out of time order
  // somewhere (the caller reports it; the entry stays).
  bool Push(double timestamp, const engine::Vector3& pos);
  // The position to show at playback time t, or none with no valid entry.
  std::optional<engine::Vector3> Sample(double t) const;
};
