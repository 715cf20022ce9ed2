// The side a hit came from, as the victim's hit zone works it out, and its
// conversion from the integer that "DamageRemote" carries.
#pragma once

enum class HitDirection {
  Fall = -1,         // fall damage: no side
  Undetermined = 0,  // the hit point lies exactly on a side boundary
  Front = 1,
  Back = 2,
  Left = 3,
  Right = 4,
};

constexpr int ToWire(HitDirection direction) { return static_cast<int>(direction); }
// A "DamageRemote" direction value; anything outside -1..4 reads as undetermined.
constexpr HitDirection HitDirectionFromWire(int value) {
  return value >= -1 && value <= 4 ? static_cast<HitDirection>(value) : HitDirection::Undetermined;
}

// The direction of a hit point given in the victim's own frame (x right, z
// forward): within 0.14 of the centre line it is front or back, beyond it left
// or right; exactly on either boundary it stays undetermined.
constexpr HitDirection HitDirectionOf(float localX, float localZ) {
  constexpr float kHalfWidth = 0.14f;
  if (localX > -kHalfWidth && localX < kHalfWidth) return localZ > 0.0f ? HitDirection::Front : HitDirection::Back;
  if (localX < -kHalfWidth) return HitDirection::Left;
  if (localX > kHalfWidth) return HitDirection::Right;
  return HitDirection::Undetermined;
}
