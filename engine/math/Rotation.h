// Rotations: Euler angles (Z, then X, then Y), axis-angle, look rotation.
#pragma once

#include "engine/math/Math.h"

namespace engine::math {

inline const Quaternion kIdentity{1.0f, 0.0f, 0.0f, 0.0f};

// Rotation by the given Euler angles in degrees: about Z first, then X, then Y.
Quaternion Euler(const Vector3& degrees);
Quaternion Euler(float x, float y, float z);
// Euler angles (degrees, each in 0..360) of a rotation; Euler(EulerAngles(q)) == q.
Vector3 EulerAngles(const Quaternion& q);
Quaternion AngleAxis(float degrees, const Vector3& axis);
// Rotation whose +Z looks along forward and whose +Y is as close to up as possible.
// A zero forward gives the identity.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = kUp);
// Angle in degrees between two rotations, 0..180.
float Angle(const Quaternion& a, const Quaternion& b);
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);
Quaternion Inverse(const Quaternion& q);
Vector3 Rotate(const Quaternion& q, const Vector3& v);
Quaternion FromToRotation(const Vector3& from, const Vector3& to);

}  // namespace engine::math
