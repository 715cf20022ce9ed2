// AnimationCurve: key storage, wrapping and Hermite evaluation.
#include "engine/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Math.h"

namespace engine {

// Keeps keys in ascending time and evaluates cubic segments between them. The constructor sorts
// its input and AddKey inserts at the sorted place, so Evaluate can find a segment by binary
// search. The factories differ only in the values and tangents they hand to the constructor.
// Evaluate first brings an outside time into the key range through WrapInto, then blends the two
// keys around it.
AnimationCurve::AnimationCurve(std::vector<Key> keys) : keys_(std::move(keys)) {
  std::sort(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  // With this slope at both inner ends the cubic becomes a straight line: from (0, 0) to (2, 10)
  // the slope is 5, and time 1 gives 1.25 + 5 - 1.25 = 5. Equal times take slope 0 instead of
  // dividing by zero.
  const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
  return AnimationCurve({{t0, v0, 0.0f, slope}, {t1, v1, slope, 0.0f}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return AnimationCurve({{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
  return AnimationCurve({{t0, value, 0.0f, 0.0f}, {t1, value, 0.0f, 0.0f}});
}

void AnimationCurve::AddKey(const Key& key) {
  const auto at =
      std::lower_bound(keys_.begin(), keys_.end(), key.time, [](const Key& k, float time) { return k.time < time; });
  if (at != keys_.end() && at->time == key.time) {
    *at = key;
    return;
  }
  keys_.insert(at, key);
}

int AnimationCurve::AddKey(float time, float value) {
  AddKey(Key{time, value, 0.0f, 0.0f});
  const auto index = static_cast<size_t>(
      std::find_if(keys_.begin(), keys_.end(), [time](const Key& k) { return k.time == time; }) - keys_.begin());
  // Only the new key's slopes are computed; its neighbours keep theirs.
  SmoothTangents(index);
  return static_cast<int>(index);
}

void AnimationCurve::SmoothTangents(size_t index) {
  // The slope between the neighbours (one-sided at the ends): a smooth pass-through.
  const size_t before = index > 0 ? index - 1 : index;
  const size_t after = index + 1 < keys_.size() ? index + 1 : index;
  const float span = keys_[after].time - keys_[before].time;
  const float slope = span > 0.0f ? (keys_[after].value - keys_[before].value) / span : 0.0f;
  keys_[index].inTangent = slope;
  keys_[index].outTangent = slope;
}

namespace {
float WrapInto(WrapMode mode, float time, float start, float end) {
  const float length = end - start;
  if (length <= 0.0f) return start;
  if (mode == WrapMode::Loop) {
    // fmod keeps the sign of its input, so a time before the start needs one length added: with
    // keys from 0 to 2, -0.5 becomes 1.5.
    float wrapped = std::fmod(time - start, length);
    if (wrapped < 0.0f) wrapped += length;
    return start + wrapped;
  }
  if (mode == WrapMode::PingPong) return start + math::PingPong(time - start, length);
  return math::Clamp(time, start, end);
}
}  // namespace

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  const float start = keys_.front().time;
  const float end = keys_.back().time;
  if (time < start) time = WrapInto(preWrapMode, time, start, end);
  if (time > end) time = WrapInto(postWrapMode, time, start, end);
  // Finds the first key strictly later than time, so span below is positive even where keys share
  // a time. At exactly the last key's time there is none, and the last value is returned.
  const auto next =
      std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Key& k) { return t < k.time; });
  if (next == keys_.begin()) return keys_.front().value;
  if (next == keys_.end()) return keys_.back().value;
  const Key& a = *(next - 1);
  const Key& b = *next;
  const float span = b.time - a.time;
  const float s = (time - a.time) / span;
  const float s2 = s * s;
  const float s3 = s2 * s;
  // Tangents are per second while s runs from 0 to 1, hence the factor span.
  return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * span * a.outTangent + (-2 * s3 + 3 * s2) * b.value +
         (s3 - s2) * span * b.inTangent;
}

}  // namespace engine
