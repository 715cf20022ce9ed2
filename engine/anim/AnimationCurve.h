// AnimationCurve: a value over time through keys, for scene content such as a
// light's flicker or a prop's bob. Between two keys the curve is a cubic Hermite
// segment through the keys' values with their tangents (slopes, value per second);
// before the first and after the last key the curve follows its wrap modes.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/anim/WrapMode.h"

namespace engine {

class AnimationCurve {
 public:
  struct Key {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;   // slope arriving at the key
    float outTangent = 0.0f;  // slope leaving the key
  };

  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Key> keys);
  // A straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  // From (t0, v0) to (t1, v1) with flat ends: slow in, slow out.
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
  static AnimationCurve Constant(float t0, float t1, float value);

  // Before the first key and after the last: Once and ClampForever (and Default)
  // hold the end values, Loop repeats, PingPong mirrors.
  WrapMode preWrapMode = WrapMode::ClampForever;
  WrapMode postWrapMode = WrapMode::ClampForever;

  // Adds a key with tangents that make the curve smooth through its neighbours;
  // a key at a time that has one replaces it. Returns its index.
  int AddKey(float time, float value);
  void AddKey(const Key& key);
  const std::vector<Key>& keys() const { return keys_; }
  // 0 without keys.
  float Evaluate(float time) const;

 private:
  void SmoothTangents(size_t index);

  std::vector<Key> keys_;  // ascending time
};

}  // namespace engine
