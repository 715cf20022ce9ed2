// Vector aliases and scalar helpers of the engine's math.
//
// Conventions (all of engine/ and the game follow them):
//   left-handed, +Y up, +Z forward, +X right; angles at the API are degrees;
//   Euler angles apply Z, then X, then Y (yaw outermost); a positive rotation
//   about +X tilts forward down; Lerp clamps t; integer random ranges exclude the
//   upper bound, float ranges include it (engine/core/Random.h).
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

namespace math {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
inline constexpr float kEpsilon = 1e-6f;

inline const Vector3 kForward{0.0f, 0.0f, 1.0f};
inline const Vector3 kBack{0.0f, 0.0f, -1.0f};
inline const Vector3 kUp{0.0f, 1.0f, 0.0f};
inline const Vector3 kDown{0.0f, -1.0f, 0.0f};
inline const Vector3 kRight{1.0f, 0.0f, 0.0f};
inline const Vector3 kLeft{-1.0f, 0.0f, 0.0f};
inline const Vector3 kZero{0.0f, 0.0f, 0.0f};
inline const Vector3 kOne{1.0f, 1.0f, 1.0f};

float Clamp(float value, float min, float max);
int Clamp(int value, int min, int max);
float Clamp01(float value);
// Linear interpolation with t clamped to 0..1.
float Lerp(float a, float b, float t);
Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
// Interpolation without clamping t.
float LerpUnclamped(float a, float b, float t);
// Moves current towards target by at most maxDelta, never overshooting.
float MoveTowards(float current, float target, float maxDelta);
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
// Rounds to the nearest integer; halves go to the even neighbour (2.5 -> 2, 3.5 -> 4).
float RoundToEven(float value);
int RoundToEvenInt(float value);
// Shortest signed difference between two angles in degrees, in -180..180.
float DeltaAngle(float current, float target);
// Ping-pongs t between 0 and length.
float PingPong(float t, float length);
bool Approximately(float a, float b);

float Magnitude(const Vector3& v);
float SqrMagnitude(const Vector3& v);
float Distance(const Vector3& a, const Vector3& b);
// Unit vector of v, or zero when v is too short to normalise.
Vector3 Normalized(const Vector3& v);
float Dot(const Vector3& a, const Vector3& b);
Vector3 Cross(const Vector3& a, const Vector3& b);
// Unsigned angle between two vectors in degrees, 0..180; 0 when either is zero.
float Angle(const Vector3& from, const Vector3& to);
// Makes normal unit length and tangent unit length and orthogonal to normal.
void OrthoNormalize(Vector3& normal, Vector3& tangent);
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
Vector3 ClampMagnitude(const Vector3& v, float maxLength);
float Magnitude(const Vector2& v);
Vector2 Normalized(const Vector2& v);

}  // namespace math
}  // namespace engine
