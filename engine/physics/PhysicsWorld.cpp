// PhysicsWorld: creation, the fixed step and the world-wide settings.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/core/Engine.h"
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
