// Playback buffer of a remote soldier's positions.
#include "player/StateBuffer.h"

#include <algorithm>

// Push shifts the entries down one place, dropping the oldest when full, and Sample blends the two
// entries around the requested time. A time older than the whole buffer gives the oldest position.
bool StateBuffer::Push(double timestamp, const engine::Vector3& pos) {
  for (int i = kSize - 1; i >= 1; --i) states[i] = states[i - 1];
  states[0] = {timestamp, pos};
  count = std::min(count + 1, kSize);
  bool consistent = true;
  for (int i = 0; i + 1 < count; ++i) {
    if (states[i].timestamp < states[i + 1].timestamp) consistent = false;
  }
  return consistent;
}

std::optional<engine::Vector3> StateBuffer::Sample(double t) const {
  if (count == 0) return std::nullopt;
  if (states[0].timestamp <= t) return states[0].pos;
  int i = 0;
  while (i < count - 1 && states[i].timestamp > t) ++i;
  const State& older = states[i];
  const State& newer = states[std::max(i - 1, 0)];
  const double span = newer.timestamp - older.timestamp;
  // With entries at 10.0 and 10.1, a time of 10.025 gives 0.25.
  double f = span > 0.0001 ? (t - older.timestamp) / span : 0.0;
  f = std::clamp(f, 0.0, 1.0);
  return older.pos + (newer.pos - older.pos) * static_cast<float>(f);
}
