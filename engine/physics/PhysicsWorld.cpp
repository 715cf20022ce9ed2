// PhysicsWorld: creation, the fixed step and the world-wide settings.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/WorldState.h"

namespace engine {

using namespace physics_internal;

PhysicsWorld& PhysicsWorld::Of(Engine& engine) {
  if (PhysicsWorld* existing = engine.FindSubsystem<PhysicsWorld>()) return *existing;
  return engine.AddSubsystem<PhysicsWorld>(engine);
}

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), impl_(std::make_unique<WorldState>()) {
  impl_->world.setGravity(ToBt(impl_->gravity));
  // Bodies are kept in the order they were added; the solver must not reorder them
  // at random, so that a run repeats exactly.
  impl_->world.getSolverInfo().m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
  impl_->world.getPairCache()->setOverlapFilterCallback(&impl_->layerFilter);
  hookId_ = engine_.AddStageHook(FrameStage::PhysicsStep, [this] { Step(); });
}

PhysicsWorld::~PhysicsWorld() {
  // Objects are gone by now (the engine frees subsystems last), but a world made
  // by hand may outlive them in a test: take the library objects out first.
  for (auto& body : impl_->bodies) {
    if (body->object) impl_->world.removeCollisionObject(body->object.get());
    if (body->collider != nullptr) body->collider->world_ = nullptr;
  }
  for (Rigidbody* rigidbody : impl_->rigidbodies) rigidbody->world_ = nullptr;
}

Vector3 PhysicsWorld::gravity() const { return impl_->gravity; }

void PhysicsWorld::SetGravity(const Vector3& gravity) {
  impl_->gravity = gravity;
  impl_->world.setGravity(ToBt(gravity));
}

bool LayerFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
  // The library's own group test first (static with static, triggers with triggers).
  if ((proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) == 0) return false;
  if ((proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask) == 0) return false;
  const Body* a = WorldState::BodyOf(static_cast<const btCollisionObject*>(proxy0->m_clientObject));
  const Body* b = WorldState::BodyOf(static_cast<const btCollisionObject*>(proxy1->m_clientObject));
  if (a == nullptr || b == nullptr) return true;
  const int layerA = a->collider->gameObject().layer;
  const int layerB = b->collider->gameObject().layer;
  if (!LayerMask::Contains(~0u, layerA) || !LayerMask::Contains(~0u, layerB)) return true;
  return LayerMask::Contains(collides[layerA], layerB);
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  const uint32_t maskA = LayerMask::Of(layerA);
  const uint32_t maskB = LayerMask::Of(layerB);
  if (maskA == 0u || maskB == 0u || GetIgnoreLayerCollision(layerA, layerB) == ignore) return;
  uint32_t* collides = impl_->layerFilter.collides;
  collides[layerA] = ignore ? collides[layerA] & ~maskB : collides[layerA] | maskB;
  collides[layerB] = ignore ? collides[layerB] & ~maskA : collides[layerB] | maskA;
  // New proxies for the colliders on either layer: their pairs are found again
  // through the changed matrix (pairs that no longer collide drop their contacts).
  for (auto& body : impl_->bodies) {
    if (!body->object || body->object->getBroadphaseHandle() == nullptr) continue;
    const int layer = body->collider->gameObject().layer;
    if (layer == layerA || layer == layerB) impl_->world.refreshBroadphaseProxy(body->object.get());
  }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
  if (LayerMask::Of(layerA) == 0u || LayerMask::Of(layerB) == 0u) return false;
  return !LayerMask::Contains(impl_->layerFilter.collides[layerA], layerB);
}

size_t PhysicsWorld::colliderCount() const { return impl_->bodies.size(); }
size_t PhysicsWorld::rigidbodyCount() const { return impl_->rigidbodies.size(); }

void PhysicsWorld::Step() {
  const float step = engine_.time().fixedDeltaTime();
  SyncTransforms();
  ApplyRigidbodySettings(step);
  // One library step of exactly the engine's fixed step (no sub-stepping).
  impl_->world.stepSimulation(step, 0, step);
  WriteBackRigidbodies(step);
  UpdatePairsAndNotify();
}

}  // namespace engine
