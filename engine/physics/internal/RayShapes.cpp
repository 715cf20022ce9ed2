// Exact ray tests of boxes, spheres and capsules: slabs and quadratics in the
// shape's own frame, cheaper and sharper than a general convex cast.
#include "engine/physics/internal/RayShapes.h"

#include <algorithm>
#include <cmath>

namespace engine::physics_internal {

namespace {

bool RayBox(const btVector3& o, const btVector3& d, const btVector3& half, float maxDistance, RayShapeHit& hit) {
  float enter = -BT_LARGE_FLOAT;
  float leave = BT_LARGE_FLOAT;
  int axis = -1;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) < 1e-12f) {
      if (o[i] < -half[i] || o[i] > half[i]) return false;
      continue;
    }
    float t0 = (-half[i] - o[i]) / d[i];
    float t1 = (half[i] - o[i]) / d[i];
    if (t0 > t1) std::swap(t0, t1);
    if (t0 > enter) {
      enter = t0;
      axis = i;
    }
    leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  if (axis < 0 || enter < 0.0f || enter > maxDistance) return false;
  hit.distance = enter;
  hit.normal = btVector3(0, 0, 0);
  hit.normal[axis] = d[axis] > 0.0f ? -1.0f : 1.0f;
  return true;
}

// Entry of a ray into a sphere at the origin of the frame; false from inside.
bool RaySphere(const btVector3& o, const btVector3& d, float radius, float& t) {
  const float b = o.dot(d);
  const float c = o.length2() - radius * radius;
  if (c <= 0.0f) return false;
  const float disc = b * b - c;
  if (disc < 0.0f || b > 0.0f) return false;
  t = -b - std::sqrt(disc);
  return true;
}

// Capsule along the frame's axis (0, 1 or 2), segment from -halfHeight to +halfHeight.
bool RayCapsule(const btVector3& o, const btVector3& d, int up, float radius, float halfHeight, float maxDistance,
                RayShapeHit& hit) {
  const int a = (up + 1) % 3;
  const int b = (up + 2) % 3;
  // Inside: closest point of the segment within the radius.
  const float along = std::clamp(o[up], -halfHeight, halfHeight);
  btVector3 axisPoint(0, 0, 0);
  axisPoint[up] = along;
  if ((o - axisPoint).length2() <= radius * radius) return false;

  float best = BT_LARGE_FLOAT;
  btVector3 normal(0, 0, 0);
  // The side of the cylinder.
  const float qa = d[a] * d[a] + d[b] * d[b];
  if (qa > 1e-12f) {
    const float qb = o[a] * d[a] + o[b] * d[b];
    const float qc = o[a] * o[a] + o[b] * o[b] - radius * radius;
    const float disc = qb * qb - qa * qc;
    if (disc >= 0.0f) {
      const float t = (-qb - std::sqrt(disc)) / qa;
      const float h = o[up] + d[up] * t;
      if (t >= 0.0f && h >= -halfHeight && h <= halfHeight) {
        best = t;
        normal = o + d * t;
        normal[up] = 0.0f;
      }
    }
  }
  // The two end spheres.
  for (float end : {-halfHeight, halfHeight}) {
    btVector3 centre(0, 0, 0);
    centre[up] = end;
    float t = 0.0f;
    if (RaySphere(o - centre, d, radius, t) && t < best) {
      best = t;
      normal = o + d * t - centre;
    }
  }
  if (best > maxDistance || normal.length2() < 1e-12f) return false;
  hit.distance = best;
  hit.normal = normal.normalized();
  return true;
}

}  // namespace

bool HasExactRayTest(const btCollisionShape& shape) {
  const int type = shape.getShapeType();
  return type == BOX_SHAPE_PROXYTYPE || type == SPHERE_SHAPE_PROXYTYPE || type == CAPSULE_SHAPE_PROXYTYPE;
}

bool RayHitsShape(const btCollisionObject& object, const btVector3& origin, const btVector3& direction,
                  float maxDistance, RayShapeHit& hit) {
  const btTransform& pose = object.getWorldTransform();
  const btVector3 o = pose.invXform(origin);
  const btVector3 d = pose.getBasis().transpose() * direction;
  const btCollisionShape& shape = *object.getCollisionShape();
  bool found = false;
  switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      const auto& box = static_cast<const btBoxShape&>(shape);
      found = RayBox(o, d, box.getHalfExtentsWithMargin(), maxDistance, hit);
      break;
    }
    case SPHERE_SHAPE_PROXYTYPE: {
      float t = 0.0f;
      const float radius = static_cast<const btSphereShape&>(shape).getRadius();
      found = RaySphere(o, d, radius, t) && t <= maxDistance;
      if (found) {
        hit.distance = t;
        hit.normal = (o + d * t).normalized();
      }
      break;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto& capsule = static_cast<const btCapsuleShape&>(shape);
      found = RayCapsule(o, d, capsule.getUpAxis(), capsule.getRadius(), capsule.getHalfHeight(), maxDistance, hit);
      break;
    }
    default: return false;
  }
  if (found) hit.normal = pose.getBasis() * hit.normal;
  return found;
}

}  // namespace engine::physics_internal
