// Character controller motion: sweep and slide of an upright capsule.
//
// One Move: push the capsule out of anything that moved into it; lift it by the
// step offset (when walking, not when rising); slide it horizontally; drop it by the
// lift plus the downward motion. Walkable surfaces (up to the slope limit) are slid
// along, steeper ones are walls. If the lifted attempt ends up on steep ground or
// higher than a step and a walkable slope explain, the move is redone unlifted,
// with every surface a wall, so the capsule never climbs what it must not.
#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/WorldState.h"

namespace engine {

using namespace physics_internal;

namespace {

constexpr float kContactOffset = 0.01f;  // gap kept between the capsule and surfaces
constexpr int kSlideIterations = 4;

struct SweepResult {
  bool hit = false;
  float fraction = 1.0f;
  Vector3 normal{0.0f};
  Vector3 point{0.0f};
};

// The capsule hits solid colliders (every layer) it moves towards; triggers and
// surfaces it moves away from or along are passed.
struct CapsuleSweep : btCollisionWorld::ClosestConvexResultCallback {
  CapsuleSweep(const btCollisionObject* self, const btVector3& from, const btVector3& to)
      : ClosestConvexResultCallback(from, to), self_(self), direction_((to - from).normalized()) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const Body* body = WorldState::BodyOf(object);
    return object != self_ && body != nullptr && !body->isTrigger();
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
    btVector3 normal = result.m_hitNormalLocal;
    if (!normalInWorldSpace) normal = result.m_hitCollisionObject->getWorldTransform().getBasis() * normal;
    if (normal.dot(direction_) > -1e-3f) return m_closestHitFraction;
    return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
  }
  const btCollisionObject* self_;
  btVector3 direction_;
};

// A short ray under a contact, against solid colliders other than the capsule.
struct GroundProbe : btCollisionWorld::ClosestRayResultCallback {
  GroundProbe(const btCollisionObject* self, const btVector3& from, const btVector3& to)
      : ClosestRayResultCallback(from, to), self_(self) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const Body* body = WorldState::BodyOf(object);
    return object != self_ && body != nullptr && !body->isTrigger();
  }
  const btCollisionObject* self_;
};

// Contacts of the capsule with solid colliders, for pushing it out.
struct PenetrationCollector : btCollisionWorld::ContactResultCallback {
  explicit PenetrationCollector(const btCollisionObject* self) : self_(self) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const Body* body = WorldState::BodyOf(object);
    return object != self_ && body != nullptr && !body->isTrigger();
  }
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    const float depth = -point.getDistance();
    if (depth <= deepest) return 0;
    deepest = depth;
    // The library's normal points from b to a; turn it to push the capsule out.
    push = FromBt(a->getCollisionObject() == self_ ? point.m_normalWorldOnB : -point.m_normalWorldOnB);
    return 0;
  }
  const btCollisionObject* self_;
  float deepest = 0.0f;
  Vector3 push{0.0f};
};

// Fraction of the wanted horizontal motion made good.
template <class Outcome>
float Progress(const Outcome& out, const Vector3& start, const Vector3& horizontal) {
  const float wanted = math::SqrMagnitude(horizontal);
  return wanted > 0.0f ? math::Dot(out.centre - start, horizontal) / wanted : 1.0f;
}

// Rose more than a step and a walkable slope explain, or ended on steep ground.
// The ground is judged from the capsule's lowest point before the move, so that a
// capsule perched on the rim of a ledge cannot creep up it move after move.
template <class Outcome>
bool BadClimb(const Outcome& out, const Vector3& start, float startBottom, const CharacterController& controller) {
  const float climbed = out.centre.y - start.y;
  if (climbed <= 1e-4f) return false;
  const float across = math::Magnitude(Vector3(out.centre.x - start.x, 0.0f, out.centre.z - start.z));
  const float allowance = controller.stepOffset +
                          across * std::tan(std::min(controller.slopeLimit, 89.0f) * math::kDeg2Rad) + kContactOffset;
  return out.landedSteep || !out.landed || climbed > allowance || out.groundHeight - startBottom > allowance;
}

float SlopeDegrees(const Vector3& normal) { return math::Angle(normal, math::kUp); }

class CharacterMotion {
 public:
  CharacterMotion(btCollisionWorld& world, Body& body, const CharacterController& controller)
      : world_(world), body_(body), controller_(controller), shape_(static_cast<btConvexShape*>(body.shape.get())) {
    const btCapsuleShape* capsule = static_cast<const btCapsuleShape*>(body.shape.get());
    cylinderHalf_ = capsule->getHalfHeight();
    radius_ = capsule->getRadius();
  }

  void PlaceAt(const Vector3& centre) {
    body_.object->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(centre)));
  }

  Vector3 Depenetrate(Vector3 centre) {
    for (int i = 0; i < kSlideIterations; ++i) {
      PlaceAt(centre);
      PenetrationCollector contacts(body_.object.get());
      world_.contactTest(body_.object.get(), contacts);
      if (contacts.deepest <= 1e-4f) break;
      centre += contacts.push * (contacts.deepest + kContactOffset);
    }
    return centre;
  }

  struct Outcome {
    Vector3 centre{0.0f};
    CollisionFlags flags = CollisionFlags::None;
    bool landed = false;        // the drop ended on a surface
    bool landedSteep = false;   // ... steeper than the slope limit
    float groundHeight = 0.0f;  // height of the touching point when landed
  };

  // Height of the capsule's lowest point when its centre is at centre.
  float BottomAt(const Vector3& centre) const { return centre.y - cylinderHalf_ - radius_; }

  Outcome Attempt(const Vector3& start, const Vector3& motion, float lift, bool wallsOnly) {
    Outcome out{start};
    const Vector3 horizontal(motion.x, 0.0f, motion.z);
    const float rise = std::max(motion.y, 0.0f) + lift;
    float lifted = 0.0f;
    if (rise > 0.0f) {
      const SweepResult up = Sweep(out.centre, math::kUp * rise);
      lifted = up.hit ? std::max(0.0f, up.fraction * rise - kContactOffset) : rise;
      out.centre.y += lifted;
      if (up.hit && motion.y > 0.0f) out.flags |= FlagFor(up, out.centre);
    }
    out.centre = Slide(out.centre, horizontal, wallsOnly, out.flags);
    const float drop = std::max(-motion.y, 0.0f) + (motion.y > 0.0f ? 0.0f : lifted);
    if (drop > 0.0f) Drop(out, drop);
    return out;
  }

 private:
  SweepResult Sweep(const Vector3& from, const Vector3& motion) {
    SweepResult result;
    if (math::SqrMagnitude(motion) < 1e-12f) return result;
    const btTransform a(btQuaternion::getIdentity(), ToBt(from));
    const btTransform b(btQuaternion::getIdentity(), ToBt(from + motion));
    CapsuleSweep callback(body_.object.get(), a.getOrigin(), b.getOrigin());
    world_.convexSweepTest(shape_, a, b, callback);
    if (!callback.hasHit()) return result;
    result.hit = true;
    result.fraction = callback.m_closestHitFraction;
    result.normal = math::Normalized(FromBt(callback.m_hitNormalWorld));
    result.point = FromBt(callback.m_hitPointWorld);
    return result;
  }

  // Moves to the touching point, then backs off along the surface normal, so the
  // gap is kept without losing the motion along the surface.
  static Vector3 Advance(const Vector3& centre, const Vector3& motion, const SweepResult& hit) {
    return centre + motion * hit.fraction + hit.normal * kContactOffset;
  }

  // Dropping backs off straight up instead, so standing on a slope never creeps.
  static Vector3 AdvanceDown(const Vector3& centre, const Vector3& motion, const SweepResult& hit) {
    return centre + motion * hit.fraction + math::kUp * (kContactOffset / std::max(hit.normal.y, 0.2f));
  }

  // A contact the capsule may slide up: a walkable face, not the rim of a ledge
  // (whose contact normal is slanted while the faces beside it are not).
  bool WalkableFace(const SweepResult& hit, const Vector3& centre) {
    if (!Walkable(hit.normal)) return false;
    return math::Angle(SurfaceNormal(hit, centre), hit.normal) < 5.0f;
  }

  // The normal of the surface under a contact: an edge of a step touches the capsule
  // at a slant, but the ground just beyond the edge is flat.
  Vector3 SurfaceNormal(const SweepResult& hit, const Vector3& centre) {
    const Vector3 outwards = math::Normalized(Vector3(hit.point.x - centre.x, 0.0f, hit.point.z - centre.z));
    const Vector3 from = hit.point + outwards * 0.02f + math::kUp * 0.1f;
    const btVector3 a = ToBt(from);
    const btVector3 b = ToBt(from + math::kDown * 0.2f);
    GroundProbe probe(body_.object.get(), a, b);
    world_.rayTest(a, b, probe);
    return probe.hasHit() ? math::Normalized(FromBt(probe.m_hitNormalWorld)) : hit.normal;
  }

  CollisionFlags FlagFor(const SweepResult& hit, const Vector3& centre) const {
    const float height = hit.point.y - centre.y;
    if (hit.normal.y > 1e-3f && height < -cylinderHalf_) return CollisionFlags::Below;
    if (hit.normal.y < -1e-3f && height > cylinderHalf_) return CollisionFlags::Above;
    return CollisionFlags::Sides;
  }

  bool Walkable(const Vector3& normal) const { return SlopeDegrees(normal) <= controller_.slopeLimit + 1e-3f; }

  Vector3 Slide(Vector3 centre, Vector3 motion, bool wallsOnly, CollisionFlags& flags) {
    const Vector3 wanted = motion;
    for (int i = 0; i < kSlideIterations && math::SqrMagnitude(motion) > 1e-12f; ++i) {
      const SweepResult hit = Sweep(centre, motion);
      if (!hit.hit) return centre + motion;
      flags |= FlagFor(hit, centre + motion * hit.fraction);
      Vector3 normal = hit.normal;
      if (wallsOnly || !WalkableFace(hit, centre)) {
        normal = math::Normalized(Vector3(normal.x, 0.0f, normal.z));
        if (normal == Vector3(0.0f)) break;
      }
      centre = Advance(centre, motion, SweepResult{true, hit.fraction, normal, hit.point});
      const Vector3 rest = motion * (1.0f - hit.fraction);
      motion = rest - normal * math::Dot(rest, normal);
      if (math::Dot(motion, wanted) <= 0.0f) break;
    }
    return centre;
  }

  // Down by the drop; steep surfaces are slid down, walkable ones stop the drop.
  void Drop(Outcome& out, float drop) {
    Vector3 motion = math::kDown * drop;
    for (int i = 0; i < kSlideIterations && math::SqrMagnitude(motion) > 1e-12f; ++i) {
      const SweepResult hit = Sweep(out.centre, motion);
      if (!hit.hit) {
        out.centre += motion;
        return;
      }
      out.centre = AdvanceDown(out.centre, motion, hit);
      out.flags |= FlagFor(hit, out.centre);
      out.landed = true;
      out.groundHeight = hit.point.y;
      out.landedSteep = !Walkable(hit.normal) && !Walkable(SurfaceNormal(hit, out.centre));
      if (!out.landedSteep) return;
      const Vector3 rest = motion * (1.0f - hit.fraction);
      motion = rest - hit.normal * math::Dot(rest, hit.normal);
      if (motion.y >= 0.0f) return;
    }
  }

  btCollisionWorld& world_;
  Body& body_;
  const CharacterController& controller_;
  btConvexShape* shape_;
  float cylinderHalf_ = 0.0f;
  float radius_ = 0.0f;
};

}  // namespace

CollisionFlags PhysicsWorld::MoveCharacter(CharacterController& controller, const Vector3& motion) {
  SyncTransforms();
  Body* body = impl_->Find(controller);
  if (body == nullptr) return CollisionFlags::None;
  Transform& transform = controller.transform();
  const Vector3 offset = body->rotation * body->shapeOffset;
  const Vector3 start = body->position + offset;

  CharacterMotion mover(impl_->world, *body, controller);
  Vector3 centre = mover.Depenetrate(start);
  CharacterMotion::Outcome out{centre};
  if (math::Magnitude(motion) > std::max(controller.minMoveDistance, 1e-7f)) {
    const Vector3 horizontal(motion.x, 0.0f, motion.z);
    const bool walking = motion.y <= 0.0f && math::SqrMagnitude(horizontal) > 1e-12f;
    const float lift = walking ? controller.stepOffset : 0.0f;
    out = mover.Attempt(centre, motion, lift, false);
    if (lift > 0.0f && BadClimb(out, centre, mover.BottomAt(centre), controller)) {
      out = mover.Attempt(centre, motion, 0.0f, true);
    } else if (lift > 0.0f && Progress(out, centre, horizontal) < 0.99f) {
      // Lifted, the capsule may hit what it passes under (a crouch under a bar).
      CharacterMotion::Outcome low = mover.Attempt(centre, motion, 0.0f, false);
      if (!BadClimb(low, centre, mover.BottomAt(centre), controller) &&
          Progress(low, centre, horizontal) > Progress(out, centre, horizontal) + 1e-3f) {
        out = low;
      }
    }
  }

  mover.PlaceAt(out.centre);
  const Vector3 newPosition = out.centre - offset;
  transform.SetPosition(newPosition);
  body->position = transform.position();
  body->moved = true;
  impl_->Invalidate(*body);
  impl_->world.updateSingleAabb(body->object.get());

  const float dt = engine_.time().deltaTime();
  controller.velocity_ = dt > 0.0f ? (out.centre - start) / dt : Vector3(0.0f);
  controller.collisionFlags_ = out.flags;
  return out.flags;
}

}  // namespace engine
