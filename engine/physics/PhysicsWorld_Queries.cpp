// Queries: ray casts, sphere casts and overlap spheres.
#include <algorithm>
#include <cmath>
#include <set>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/RayShapes.h"
#include "engine/physics/internal/WorldState.h"

namespace engine {

using namespace physics_internal;

namespace {

// The one acceptance rule that ray casts, sphere casts and overlaps share. It is handed by value
// to each callback, so a running query keeps the mask and trigger choice it started with.
struct QueryFilter {
  uint32_t layerMask = LayerMask::kDefaultRaycastLayers;
  bool hitTriggers = true;

  // The result is both the verdict and the data: the sweep and overlap callbacks only compare it
  // with null, while RayWalker goes on to use the body for its id and collider.
  const Body* Accept(const btBroadphaseProxy* proxy) const {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const Body* body = WorldState::BodyOf(object);
    // Must stay ahead of the checks below, which all read through the collider pointer.
    if (body == nullptr || body->collider == nullptr) return nullptr;
    // An object whose destruction was asked for is gone for the game already,
    // though its body stays in the world until the end of the frame.
    if (body->collider->isDestroyed()) return nullptr;
    if (!LayerMask::Contains(layerMask, body->collider->layer())) return nullptr;
    if (!hitTriggers && body->collider->isTrigger()) return nullptr;
    return body;
  }
};

// Skips what the sphere already touches at its origin and surfaces it moves away from.
struct ClosestSweep : btCollisionWorld::ClosestConvexResultCallback {
  // from and to must differ, because the direction is their normalised difference. SphereCast gets
  // this from PrepareRay, which turns away zero directions and lengths.
  ClosestSweep(const btVector3& from, const btVector3& to, QueryFilter f)
      : ClosestConvexResultCallback(from, to), filter(f), direction((to - from).normalized()) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accept(proxy) != nullptr; }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
    // The normal may arrive in the hit object's own space. It has to be turned to world space
    // before it can be compared with the world direction of the sweep.
    btVector3 normal = result.m_hitNormalLocal;
    if (!normalInWorldSpace) normal = result.m_hitCollisionObject->getWorldTransform().getBasis() * normal;
    // The fraction counts along the whole sweep, so over 10 units the first 0.00001 is skipped. A
    // normal facing the sphere gives a negative dot product: moving down onto a floor gives -1,
    // moving up off it gives +1 and is passed. Returning the closest fraction unchanged lets the
    // sweep go on to look for surfaces behind the skipped one.
    if (result.m_hitFraction <= 1e-6f || normal.dot(direction) >= 0.0f) return m_closestHitFraction;
    return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
  }
  QueryFilter filter;
  btVector3 direction;
};

// Gathers ids rather than pointers. One pair can report several contact points, and the set folds
// them into one entry while keeping the ids ascending.
struct OverlapCollector : btCollisionWorld::ContactResultCallback {
  OverlapCollector(const btCollisionObject* query, QueryFilter f) : self(query), filter(f) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return proxy->m_clientObject != self && filter.Accept(proxy) != nullptr;
  }
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper* b, int, int) override {
    // Contact points can be reported slightly before the shapes meet. Those have a positive
    // distance and do not count; exact touching, at 0, does.
    if (point.getDistance() > 0.0f) return 0;
    // The query sphere may come as either side of the pair, so the other side is found by
    // comparison.
    const btCollisionObject* other =
        a->getCollisionObject() == self ? b->getCollisionObject() : a->getCollisionObject();
    if (const Body* body = WorldState::BodyOf(other)) found.insert(body->id);
    return 0;
  }
  const btCollisionObject* self;
  QueryFilter filter;
  std::set<uint64_t> found;
};

// Walks the broadphase along a ray: exact tests for boxes, spheres and capsules,
// the library's own for meshes. Keeps the nearest hit, or the nearest per collider.
class RayWalker : public btBroadphaseRayCallback {
 public:
  RayWalker(const btVector3& from, const btVector3& unit, float maxDistance, QueryFilter filter, bool all)
      : from_(from), unit_(unit), maxDistance_(maxDistance), filter_(filter), all_(all) {
    for (int i = 0; i < 3; ++i) {
      // A ray parallel to an axis has a zero component there, and the large value stands in for
      // the division by zero. The signs tell the broadphase which side of a bounding box the ray
      // enters first.
      m_rayDirectionInverse[i] = unit[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / unit[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
    }
    // The direction has length 1, so this limit is a plain world distance.
    m_lambda_max = maxDistance;
  }

  bool process(const btBroadphaseProxy* proxy) override {
    const Body* body = filter_.Accept(proxy);
    if (body == nullptr) return true;
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    // When only the nearest hit is wanted, each hit shortens the ray for the bodies after it: with
    // 10 allowed and a hit at 4, the next body is tested up to 4. When all are wanted, each body
    // gets the full length.
    const float limit = all_ || hits_.empty() ? maxDistance_ : std::min(maxDistance_, hits_.front().distance);
    RayShapeHit hit;
    // A miss in the exact test is final; the library's test is not tried as a second opinion.
    if (HasExactRayTest(*object->getCollisionShape())) {
      if (RayHitsShape(*object, from_, unit_, limit, hit)) Keep(*body, hit);
    } else if (LibraryRay(*object, limit, hit)) {
      Keep(*body, hit);
    }
    // The walk goes on even after a hit, since bodies do not come in order of distance.
    return true;
  }

  // Nearest first; equal distances in the order of enabling.
  std::vector<RaycastHit> Hits() {
    // Sorts only the keys, (distance, id) and then the index; hits_ itself stays in the order
    // found, so the indices remain valid.
    std::sort(order_.begin(), order_.end());
    std::vector<RaycastHit> sorted;
    for (const auto& entry : order_) sorted.push_back(hits_[entry.second]);
    return sorted;
  }

 private:
  bool LibraryRay(const btCollisionObject& object, float limit, RayShapeHit& hit) const {
    const btVector3 to = from_ + unit_ * limit;
    btCollisionWorld::ClosestRayResultCallback nearest(from_, to);
    btCollisionWorld::rayTestSingle(
        btTransform(btQuaternion::getIdentity(), from_), btTransform(btQuaternion::getIdentity(), to),
        const_cast<btCollisionObject*>(&object), object.getCollisionShape(), object.getWorldTransform(), nearest);
    if (!nearest.hasHit()) return false;
    // The fraction belongs to the shortened ray, not to maxDistance: with a limit of 4, a fraction
    // of 0.5 means 2 units.
    hit.distance = nearest.m_closestHitFraction * limit;
    hit.normal = nearest.m_hitNormalWorld.normalized();
    return true;
  }

  void Keep(const Body& body, const RayShapeHit& shapeHit) {
    RaycastHit hit;
    hit.point = FromBt(from_ + unit_ * shapeHit.distance);
    hit.normal = FromBt(shapeHit.normal);
    hit.distance = shapeHit.distance;
    hit.collider = body.collider;
    if (all_) {
      // The index is the size before the push, which is the slot the next line fills, so these two
      // lines must keep their order.
      order_.push_back({{hit.distance, body.id}, hits_.size()});
      hits_.push_back(hit);
      return;
    }
    // hits_ and order_ are filled together, so the empty check also guards order_.front(). On a
    // tie the lower id wins whichever came first: with ids 7 and 3 both at distance 2, 3 is kept.
    const bool better = hits_.empty() || hit.distance < hits_.front().distance ||
                        (hit.distance == hits_.front().distance && body.id < order_.front().first.second);
    if (!better) return;
    hits_.assign(1, hit);
    order_.assign(1, {{hit.distance, body.id}, 0});
  }

  btVector3 from_;
  btVector3 unit_;
  float maxDistance_;
  QueryFilter filter_;
  bool all_;
  std::vector<RaycastHit> hits_;
  std::vector<std::pair<std::pair<float, uint64_t>, size_t>> order_;
};

QueryFilter MakeFilter(uint32_t layerMask, QueryTriggers triggers, bool hitTriggersByDefault) {
  // An explicit choice overrides the world's default, and of the explicit values only Collide lets
  // triggers through.
  const bool hit = triggers == QueryTriggers::UseGlobal ? hitTriggersByDefault : triggers == QueryTriggers::Collide;
  return QueryFilter{layerMask, hit};
}

// Unit direction and usable length, or false for a query that cannot hit anything.
bool PrepareRay(const Vector3& direction, float& maxDistance, Vector3& unit) {
  unit = math::Normalized(direction);
  // Written as a negated comparison so that a NaN length is refused along with zero and negative
  // ones.
  if (unit == Vector3(0.0f) || !(maxDistance > 0.0f)) return false;
  // Changes the caller's variable, so the end point and the conversion from fraction to distance
  // use the same capped length.
  maxDistance = std::min(maxDistance, PhysicsWorld::kMaxQueryDistance);
  return true;
}

// The object must have passed QueryFilter::Accept, which guarantees the body and collider read
// here without a check.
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
  // Comes before the broadphase is read, and after the argument check, so a refused query does not
  // pay for it.
  SyncBeforeQuery();
  RayWalker walker(ToBt(origin), ToBt(unit), maxDistance, MakeFilter(layerMask, triggers, queriesHitTriggers), false);
  // The broadphase only proposes bodies whose bounds the ray may cross; the walker's process makes
  // the real test and stores the hits.
  impl_->broadphase.rayTest(ToBt(origin), ToBt(origin + unit * maxDistance), walker);
  std::vector<RaycastHit> hits = walker.Hits();
  if (hits.empty()) return std::nullopt;
  return hits.front();
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                 uint32_t layerMask, QueryTriggers triggers) {
  Vector3 unit;
  if (!PrepareRay(direction, maxDistance, unit)) return {};
  SyncBeforeQuery();
  // With the last argument true the walker keeps one hit per collider, not one per surface
  // crossed.
  RayWalker walker(ToBt(origin), ToBt(unit), maxDistance, MakeFilter(layerMask, triggers, queriesHitTriggers), true);
  impl_->broadphase.rayTest(ToBt(origin), ToBt(origin + unit * maxDistance), walker);
  return walker.Hits();
}

std::optional<RaycastHit> PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                                                   float maxDistance, uint32_t layerMask, QueryTriggers triggers) {
  Vector3 unit;
  if (!PrepareRay(direction, maxDistance, unit) || !(radius > 0.0f)) return std::nullopt;
  SyncBeforeQuery();
  btSphereShape sphere(radius);
  const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
  const btTransform to(btQuaternion::getIdentity(), ToBt(origin + unit * maxDistance));
  ClosestSweep callback(from.getOrigin(), to.getOrigin(), MakeFilter(layerMask, triggers, queriesHitTriggers));
  impl_->world.convexSweepTest(&sphere, from, to, callback);
  if (!callback.hasHit()) return std::nullopt;
  // The distance is how far the sphere's centre travelled, not how far the hit point lies from the
  // origin. A sphere of radius 0.5 cast down from 5 above a floor, over 10 units, stops at a
  // fraction of about 0.45, so about 4.5.
  return MakeHit(callback.m_hitCollisionObject, callback.m_hitPointWorld, callback.m_hitNormalWorld,
                 callback.m_closestHitFraction * maxDistance);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& center, float radius, uint32_t layerMask,
                                                   QueryTriggers triggers) {
  std::vector<Collider*> colliders;
  // Refuses negative and NaN radii but lets zero through, which the tiny minimum below turns into
  // a point test.
  if (!(radius >= 0.0f)) return colliders;
  SyncBeforeQuery();
  btSphereShape sphere(std::max(radius, 1e-4f));
  // A temporary object that is never added to the world; it and its shape need to live only until
  // contactTest returns.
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
