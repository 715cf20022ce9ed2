// LinkConditions: the simulated network between loopback peers.
#pragma once

#include <cstdint>

namespace net {

struct LinkConditions {
  double delayMs = 0.0;      // one-way delay of every packet
  double jitterMs = 0.0;     // extra delay, uniform in 0..jitterMs
  double lossPercent = 0.0;  // unreliable packets only; reliable ones are never lost
  bool reorder = false;      // unreliable packets may overtake each other (jitter decides)
  uint64_t seed = 1;         // the same seed gives the same run
  // A link that is down longer than this times out at both ends (0: never).
  double linkTimeoutMs = 10000.0;
};

}  // namespace net
