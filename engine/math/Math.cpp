// Scalar and vector helpers; see Math.h for the conventions.
#include "engine/math/Math.h"

#include <algorithm>
#include <cmath>

namespace engine::math {

float Clamp(float value, float min, float max) { return std::min(std::max(value, min), max); }
int Clamp(int value, int min, int max) { return std::min(std::max(value, min), max); }
float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
  const Vector3 delta = target - current;
  const float distance = Magnitude(delta);
  if (distance <= maxDistanceDelta || distance < kEpsilon) return target;
  return current + delta / distance * maxDistanceDelta;
}

float RoundToEven(float value) {
  // nearbyint follows the current rounding mode, which is round-half-even by
  // default; do it by hand so no caller's fesetround can change the result.
  const float floor = std::floor(value);
  const float diff = value - floor;
  if (diff > 0.5f) return floor + 1.0f;
  if (diff < 0.5f) return floor;
  return std::fmod(floor, 2.0f) == 0.0f ? floor : floor + 1.0f;
}

int RoundToEvenInt(float value) { return static_cast<int>(RoundToEven(value)); }

float DeltaAngle(float current, float target) {
  float delta = std::fmod(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  if (delta < -180.0f) delta += 360.0f;
  return delta;
}

float PingPong(float t, float length) {
  if (length <= 0.0f) return 0.0f;
  const float cycle = std::fmod(std::fabs(t), length * 2.0f);
  return length - std::fabs(cycle - length);
}

bool Approximately(float a, float b) {
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}

float Magnitude(const Vector3& v) { return std::sqrt(Dot(v, v)); }
float SqrMagnitude(const Vector3& v) { return Dot(v, v); }
float Distance(const Vector3& a, const Vector3& b) { return Magnitude(a - b); }

Vector3 Normalized(const Vector3& v) {
  const float length = Magnitude(v);
  return length > 1e-5f ? v / length : kZero;
}

float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The component formula is the same in either handedness; with +X right, +Y up,
// +Z forward, Cross(up, forward) is right.
Vector3 Cross(const Vector3& a, const Vector3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Angle(const Vector3& from, const Vector3& to) {
  const float denominator = std::sqrt(SqrMagnitude(from) * SqrMagnitude(to));
  if (denominator < 1e-15f) return 0.0f;
  const float cosine = Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
  return std::acos(cosine) * kRad2Deg;
}

void OrthoNormalize(Vector3& normal, Vector3& tangent) {
  normal = Normalized(normal);
  if (SqrMagnitude(normal) == 0.0f) normal = kForward;
  tangent = Normalized(tangent - normal * Dot(normal, tangent));
  if (SqrMagnitude(tangent) == 0.0f) {
    // Any unit vector perpendicular to normal will do.
    const Vector3 helper = std::fabs(normal.x) < 0.9f ? kRight : kUp;
    tangent = Normalized(Cross(normal, helper));
  }
}

Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
  const float sqr = SqrMagnitude(planeNormal);
  if (sqr < kEpsilon) return v;
  return v - planeNormal * (Dot(v, planeNormal) / sqr);
}

Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
  const float sqr = SqrMagnitude(v);
  if (sqr > maxLength * maxLength) return v / std::sqrt(sqr) * maxLength;
  return v;
}

float Magnitude(const Vector2& v) { return std::sqrt(v.x * v.x + v.y * v.y); }

Vector2 Normalized(const Vector2& v) {
  const float length = Magnitude(v);
  return length > 1e-5f ? v / length : Vector2{0.0f, 0.0f};
}

}  // namespace engine::math
