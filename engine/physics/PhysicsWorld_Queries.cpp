// Queries: ray casts, sphere casts and overlap spheres.
#include <algorithm>
#include <cmath>
#include <set>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/WorldState.h"

namespace engine {

using namespace physics_internal;

namespace {

struct QueryFilter {
  uint32_t layerMask = LayerMask::kDefaultRaycastLayers;
  bool hitTriggers = true;

  const Body* Accept(const btBroadphaseProxy* proxy) const {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const Body* body = WorldState::BodyOf(object);
    if (body == nullptr || body->collider == nullptr) return nullptr;
    if (!LayerMask::Contains(layerMask, body->collider->layer())) return nullptr;
    if (!hitTriggers && body->collider->isTrigger()) return nullptr;
    return body;
  }
};

struct ClosestRay : btCollisionWorld::ClosestRayResultCallback {
  ClosestRay(const btVector3& from, const btVector3& to, QueryFilter f)
      : ClosestRayResultCallback(from, to), filter(f) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accept(proxy) != nullptr; }
  QueryFilter filter;
};

struct AllRay : btCollisionWorld::AllHitsRayResultCallback {
  AllRay(const btVector3& from, const btVector3& to, QueryFilter f) : AllHitsRayResultCallback(from, to), filter(f) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accept(proxy) != nullptr; }
  QueryFilter filter;
};

// Skips what the sphere already touches at its origin and surfaces it moves away from.
struct ClosestSweep : btCollisionWorld::ClosestConvexResultCallback {
  ClosestSweep(const btVector3& from, const btVector3& to, QueryFilter f)
      : ClosestConvexResultCallback(from, to), filter(f), direction((to - from).normalized()) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accept(proxy) != nullptr; }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
    btVector3 normal = result.m_hitNormalLocal;
    if (!normalInWorldSpace) normal = result.m_hitCollisionObject->getWorldTransform().getBasis() * normal;
    if (result.m_hitFraction <= 1e-6f || normal.dot(direction) >= 0.0f) return m_closestHitFraction;
    return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
  }
  QueryFilter filter;
  btVector3 direction;
};

struct OverlapCollector : btCollisionWorld::ContactResultCallback {
  OverlapCollector(const btCollisionObject* query, QueryFilter f) : self(query), filter(f) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return proxy->m_clientObject != self && filter.Accept(proxy) != nullptr;
  }
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper* b, int, int) override {
    if (point.getDistance() > 0.0f) return 0;
    const btCollisionObject* other =
        a->getCollisionObject() == self ? b->getCollisionObject() : a->getCollisionObject();
    if (const Body* body = WorldState::BodyOf(other)) found.insert(body->id);
    return 0;
  }
  const btCollisionObject* self;
  QueryFilter filter;
  std::set<uint64_t> found;
};

QueryFilter MakeFilter(uint32_t layerMask, QueryTriggers triggers, bool hitTriggersByDefault) {
  const bool hit = triggers == QueryTriggers::UseGlobal ? hitTriggersByDefault : triggers == QueryTriggers::Collide;
  return QueryFilter{layerMask, hit};
}

// Unit direction and usable length, or false for a query that cannot hit anything.
bool PrepareRay(const Vector3& direction, float& maxDistance, Vector3& unit) {
  unit = math::Normalized(direction);
  if (unit == Vector3(0.0f) || !(maxDistance > 0.0f)) return false;
  maxDistance = std::min(maxDistance, PhysicsWorld::kMaxQueryDistance);
  return true;
}

RaycastHit MakeHit(const btCollisionObject* object, const btVector3& point, const btVector3& normal, float distance) {
  RaycastHit hit;
  hit.point = FromBt(point);
  hit.normal = math::Normalized(FromBt(normal));
  hit.distance = distance;
  hit.collider = WorldState::BodyOf(object)->collider;
  return hit;
}

}  // namespace

std::optional<RaycastHit> PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                uint32_t layerMask, QueryTriggers triggers) {
  Vector3 unit;
  if (!PrepareRay(direction, maxDistance, unit)) return std::nullopt;
  SyncTransforms();
  const btVector3 from = ToBt(origin);
  const btVector3 to = ToBt(origin + unit * maxDistance);
  ClosestRay callback(from, to, MakeFilter(layerMask, triggers, queriesHitTriggers));
  impl_->world.rayTest(from, to, callback);
  if (!callback.hasHit()) return std::nullopt;
  return MakeHit(callback.m_collisionObject, callback.m_hitPointWorld, callback.m_hitNormalWorld,
                 callback.m_closestHitFraction * maxDistance);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                 uint32_t layerMask, QueryTriggers triggers) {
  std::vector<RaycastHit> hits;
  Vector3 unit;
  if (!PrepareRay(direction, maxDistance, unit)) return hits;
  SyncTransforms();
  const btVector3 from = ToBt(origin);
  const btVector3 to = ToBt(origin + unit * maxDistance);
  AllRay callback(from, to, MakeFilter(layerMask, triggers, queriesHitTriggers));
  impl_->world.rayTest(from, to, callback);
  // The library reports one hit per triangle of a mesh; keep each collider's nearest.
  std::vector<std::pair<uint64_t, RaycastHit>> byBody;
  for (int i = 0; i < callback.m_collisionObjects.size(); ++i) {
    const btCollisionObject* object = callback.m_collisionObjects[i];
    RaycastHit hit = MakeHit(object, callback.m_hitPointWorld[i], callback.m_hitNormalWorld[i],
                             callback.m_hitFractions[i] * maxDistance);
    const uint64_t id = WorldState::BodyOf(object)->id;
    auto same = std::find_if(byBody.begin(), byBody.end(), [id](const auto& e) { return e.first == id; });
    if (same == byBody.end()) {
      byBody.emplace_back(id, hit);
    } else if (hit.distance < same->second.distance) {
      same->second = hit;
    }
  }
  std::sort(byBody.begin(), byBody.end(), [](const auto& a, const auto& b) {
    return a.second.distance != b.second.distance ? a.second.distance < b.second.distance : a.first < b.first;
  });
  for (const auto& entry : byBody) hits.push_back(entry.second);
  return hits;
}

std::optional<RaycastHit> PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                                                   float maxDistance, uint32_t layerMask, QueryTriggers triggers) {
  Vector3 unit;
  if (!PrepareRay(direction, maxDistance, unit) || !(radius > 0.0f)) return std::nullopt;
  SyncTransforms();
  btSphereShape sphere(radius);
  const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
  const btTransform to(btQuaternion::getIdentity(), ToBt(origin + unit * maxDistance));
  ClosestSweep callback(from.getOrigin(), to.getOrigin(), MakeFilter(layerMask, triggers, queriesHitTriggers));
  impl_->world.convexSweepTest(&sphere, from, to, callback);
  if (!callback.hasHit()) return std::nullopt;
  return MakeHit(callback.m_hitCollisionObject, callback.m_hitPointWorld, callback.m_hitNormalWorld,
                 callback.m_closestHitFraction * maxDistance);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& center, float radius, uint32_t layerMask,
                                                   QueryTriggers triggers) {
  std::vector<Collider*> colliders;
  if (!(radius >= 0.0f)) return colliders;
  SyncTransforms();
  btSphereShape sphere(std::max(radius, 1e-4f));
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  OverlapCollector callback(&probe, MakeFilter(layerMask, triggers, queriesHitTriggers));
  impl_->world.contactTest(&probe, callback);
  // Ids grow with each enabling, so sorting by id gives the order of enabling.
  for (uint64_t id : callback.found) colliders.push_back(impl_->Find(id)->collider);
  return colliders;
}

}  // namespace engine
