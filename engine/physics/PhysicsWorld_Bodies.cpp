// Bodies: registration, building library shapes and objects, and moving poses
// between transforms and the library in both directions.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/WorldState.h"

namespace engine {

using namespace physics_internal;

namespace physics_internal {

// Keeps one Body per registered collider and builds its Bullet object, which carries the rigid
// body of the same game object where the shape can be simulated. Registration and shape changes
// mostly set needsRebuild and anyRebuild; RebuildPending does the work before the next query, step
// or velocity access. In a step, SyncTransforms reads moved transforms in, ApplyRigidbodySettings
// hands over mass, gravity and forces, and after the simulation WriteBackRigidbodies moves the
// transforms. The lists bodies and records run in parallel, index for index, and bodies stays
// sorted by id.
bool Body::isCharacter() const { return collider != nullptr && collider->shape() == ColliderShape::Character; }
bool Body::isTrigger() const { return collider != nullptr && collider->isTrigger() && !isCharacter(); }
// Goes by the state the library object was built with; a changed isKinematic counts only after
// ApplyRigidbodySettings has had the body rebuilt.
bool Body::isDynamic() const { return rigidbody != nullptr && !builtKinematic; }
// SyncBody sets moved, so a collider without a rigid body counts as mobile too after its object
// has been moved.
bool Body::isMobile() const { return rigidbody != nullptr || isCharacter() || moved; }

// The binary search relies on Register handing out rising ids and appending. The body must still
// be in the list; otherwise the result is just the place where its id would go.
size_t WorldState::IndexOf(const Body& body) const {
  auto it =
      std::lower_bound(bodies.begin(), bodies.end(), body.id, [](const auto& b, uint64_t v) { return b->id < v; });
  return static_cast<size_t>(it - bodies.begin());
}

Body* WorldState::Find(uint64_t id) const {
  auto it = std::lower_bound(bodies.begin(), bodies.end(), id, [](const auto& b, uint64_t v) { return b->id < v; });
  // Ids are not reused, so the id of a removed collider gives null rather than a later body.
  return it != bodies.end() && (*it)->id == id ? it->get() : nullptr;
}

Body* WorldState::Find(const Collider& collider) const {
  auto it = byCollider.find(&collider);
  return it != byCollider.end() ? it->second : nullptr;
}

Body* WorldState::Find(const Rigidbody& rigidbody) const {
  auto it = byRigidbody.find(&rigidbody);
  return it != byRigidbody.end() ? it->second : nullptr;
}

Body* WorldState::BodyOf(const btCollisionObject* object) {
  // Rebuild stores the Body as user pointer. The address holds while bodies grows or shrinks,
  // because the vector owns each Body through a unique_ptr.
  return object != nullptr ? static_cast<Body*>(object->getUserPointer()) : nullptr;
}

}  // namespace physics_internal

namespace {

float MaxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }

std::unique_ptr<btCollisionShape> MakeCapsule(float radius, float height, int axis) {
  // Height counts the two hemispheres, while Bullet wants only the cylinder between them: height 2
  // with radius 0.5 gives 1. A height below the diameter gives 0, which leaves a sphere.
  const float cylinder = std::max(0.0f, height - 2.0f * radius);
  switch (axis) {
    case 0: return std::make_unique<btCapsuleShapeX>(radius, cylinder);
    case 2: return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
    default: return std::make_unique<btCapsuleShape>(radius, cylinder);
  }
}

std::unique_ptr<btCollisionShape> MakeMeshShape(const MeshCollider& mesh, const Vector3& scale, Body& body) {
  if (mesh.triangleCount() == 0) return std::make_unique<btEmptyShape>();
  // The Bullet shape refers to this triangle list without copying it, so the Body keeps the list
  // for as long as the shape lives.
  body.mesh = std::make_unique<btTriangleMesh>(true, false);
  const auto& v = mesh.vertices();
  const auto& i = mesh.indices();
  for (size_t t = 0; t + 2 < i.size(); t += 3) {
    // The scale keeps its sign here, unlike the sizes in MakeShape, so a negative axis mirrors the
    // triangles.
    body.mesh->addTriangle(ToBt(v[i[t]] * scale), ToBt(v[i[t + 1]] * scale), ToBt(v[i[t + 2]] * scale), false);
  }
  return std::make_unique<btBvhTriangleMeshShape>(body.mesh.get(), true);
}

// The shape of a collider at a scale, sizes already scaled (the library's own
// scaling is not used, so every shape keeps its exact margins).
std::unique_ptr<btCollisionShape> MakeShape(const Collider& collider, const Vector3& scale, Body& body) {
  // Mirroring does not alter these symmetric shapes, but a negative size would be invalid.
  const Vector3 s = glm::abs(scale);
  switch (collider.shape()) {
    case ColliderShape::Box:
      // Bullet takes half extents: a size of 2 at scale 3 gives 3.
      return std::make_unique<btBoxShape>(ToBt(static_cast<const BoxCollider&>(collider).size() * 0.5f * s));
    case ColliderShape::Sphere:
      // A sphere cannot become an ellipsoid, so the largest axis decides: radius 0.5 at scale (1,
      // 2, 3) gives 1.5.
      return std::make_unique<btSphereShape>(static_cast<const SphereCollider&>(collider).radius() *
                                             std::max({s.x, s.y, s.z}));
    case ColliderShape::Capsule: {
      const auto& capsule = static_cast<const CapsuleCollider&>(collider);
      const int axis = static_cast<int>(capsule.direction());
      const float along = s[axis];
      // The two axes across the capsule, wrapping round: axis 1 (y) takes s[2] and s[0]. The
      // larger one scales the radius, which has to stay circular.
      const float across = MaxAbs(s[(axis + 1) % 3], s[(axis + 2) % 3]);
      return MakeCapsule(capsule.radius() * across, capsule.height() * along, axis);
    }
    case ColliderShape::Mesh: return MakeMeshShape(static_cast<const MeshCollider&>(collider), scale, body);
    case ColliderShape::Character: {
      const auto& controller = static_cast<const CharacterController&>(collider);
      return MakeCapsule(controller.radius() * MaxAbs(s.x, s.z), controller.height() * s.y, 1);
    }
  }
  return std::make_unique<btEmptyShape>();
}

// Bitwise equality: branch-free, and stricter than float equality only for -0 and NaN.
template <class T>
bool SameBits(const T& a, const T& b) {
  // A false mismatch, such as 0 against -0, costs only a SyncBody call, which compares by value
  // and returns.
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// A rigid body whose object has only colliders refused here stays unclaimed; it then moves without
// contacts, as one without a collider does.
bool CanBeSimulated(const Collider& collider) {
  const ColliderShape shape = collider.shape();
  return !collider.isTrigger() && shape != ColliderShape::Mesh && shape != ColliderShape::Character;
}

// The enabled rigid body on the collider's object that no other body simulates yet.
Rigidbody* ClaimRigidbody(const WorldState& state, const Body& body) {
  if (!CanBeSimulated(*body.collider)) return nullptr;
  for (Rigidbody* rigidbody : state.rigidbodies) {
    if (&rigidbody->gameObject() != &body.collider->gameObject()) continue;
    Body* owner = state.Find(*rigidbody);
    // A rigid body drives one collider only. RebuildPending goes through bodies in order, so of
    // two new boxes on one object the one enabled first becomes the simulated body and the other a
    // static collider.
    if (owner == nullptr || owner == &body) return rigidbody;
  }
  return nullptr;
}

}  // namespace

// Registration -----------------------------------------------------------------

void PhysicsWorld::Register(Collider& collider) {
  auto body = std::make_unique<Body>();
  body->id = impl_->nextId++;
  body->collider = &collider;
  body->transform = &collider.transform();
  impl_->byCollider[&collider] = body.get();
  impl_->bodies.push_back(std::move(body));
  impl_->records.push_back(PoseRecord{&collider.transform()});
  impl_->anyRebuild = true;
  // Makes the next SyncTransforms go through the records even if no transform was set since the
  // last check.
  impl_->needsPoseCheck = true;
  collider.world_ = this;
  // A rigid body waiting on this object without a collider takes this one.
  for (auto& other : impl_->bodies) {
    if (other->collider != nullptr && &other->collider->gameObject() == &collider.gameObject()) {
      other->needsRebuild = true;
    }
  }
}

void PhysicsWorld::Unregister(Collider& collider) {
  Body* body = impl_->Find(collider);
  if (body == nullptr) return;
  // Out of the world first, so that a hook of the exits cannot take it out twice.
  collider.world_ = nullptr;
  // The exits go out while the body is still listed and its library object still exists.
  SendExitsOnRemoval(*body);
  // Kept aside because RemoveFromLibrary clears the body's pointer.
  Rigidbody* rigidbody = body->rigidbody;
  RemoveFromLibrary(*body);
  impl_->byCollider.erase(&collider);
  // Looked up after the exits, since a hook that enables or disables other colliders shifts the
  // indices. The same index must leave both lists, or records would pair with the wrong bodies.
  const size_t index = impl_->IndexOf(*body);
  impl_->bodies.erase(impl_->bodies.begin() + static_cast<std::ptrdiff_t>(index));
  impl_->records.erase(impl_->records.begin() + static_cast<std::ptrdiff_t>(index));
  // Another solid collider on the object may carry the rigid body on.
  if (rigidbody != nullptr) {
    for (auto& other : impl_->bodies) {
      if (&other->collider->gameObject() == &rigidbody->gameObject()) other->needsRebuild = true;
    }
    impl_->anyRebuild = true;
  }
}

void PhysicsWorld::MarkShapeChanged(Collider& collider) {
  // Several changes before the next use cost one rebuild. An unregistered collider is ignored, as
  // it is built from its current values once registered.
  if (Body* body = impl_->Find(collider)) {
    body->needsRebuild = true;
    impl_->anyRebuild = true;
  }
}

Rigidbody* PhysicsWorld::RigidbodyOf(const Collider& collider) const {
  // Claims are settled only while rebuilding, so a pending rebuild could otherwise give an
  // outdated answer.
  const_cast<PhysicsWorld*>(this)->RebuildPending();
  Body* body = impl_->Find(collider);
  return body != nullptr ? body->rigidbody : nullptr;
}

void PhysicsWorld::Register(Rigidbody& rigidbody) {
  impl_->rigidbodies.push_back(&rigidbody);
  rigidbody.world_ = this;
  for (auto& body : impl_->bodies) {
    // Colliders already built as plain static objects have to be built again before one of them
    // can carry the rigid body.
    if (&body->collider->gameObject() == &rigidbody.gameObject()) body->needsRebuild = true;
  }
  impl_->anyRebuild = true;
}

void PhysicsWorld::Unregister(Rigidbody& rigidbody) {
  if (Body* body = impl_->Find(rigidbody)) {
    // Done at once rather than at the next rebuild, because the Body must not keep a pointer to a
    // rigid body that is leaving. The collider itself comes back at the next rebuild.
    RemoveFromLibrary(*body);
    body->needsRebuild = true;
    impl_->anyRebuild = true;
  }
  // Has to happen before the next RebuildPending, or ClaimRigidbody would hand this rigid body out
  // again.
  std::erase(impl_->rigidbodies, &rigidbody);
  rigidbody.world_ = nullptr;
}

// Building ---------------------------------------------------------------------

void PhysicsWorld::RebuildPending() {
  if (!impl_->anyRebuild) return;
  impl_->anyRebuild = false;
  // Release first, so that a rigid body moving between colliders is free to claim.
  for (auto& body : impl_->bodies) {
    if (body->needsRebuild) RemoveFromLibrary(*body);
  }
  for (auto& body : impl_->bodies) {
    if (body->needsRebuild) Rebuild(*body);
  }
}

void PhysicsWorld::RemoveFromLibrary(Body& body) {
  // A body not built yet has nothing to release, so calling this twice does no harm.
  if (!body.object) return;
  if (body.rigidbody != nullptr) {
    auto* rigid = static_cast<btRigidBody*>(body.object.get());
    // Rebuild starts the new library object with these velocities, so a falling box keeps falling
    // when its size changes.
    body.rigidbody->velocity_ = FromBt(rigid->getLinearVelocity());
    body.rigidbody->angularVelocity_ = FromBt(rigid->getAngularVelocity());
    impl_->byRigidbody.erase(body.rigidbody);
    impl_->world.removeRigidBody(rigid);
  } else {
    impl_->world.removeCollisionObject(body.object.get());
  }
  // The object points to the shape and the shape to the mesh, so they are freed in that order,
  // after the object has left the world.
  body.object.reset();
  body.shape.reset();
  body.mesh.reset();
  body.rigidbody = nullptr;
}

void PhysicsWorld::Rebuild(Body& body) {
  // The old library object must be gone by now: callers run RemoveFromLibrary first.
  body.needsRebuild = false;
  impl_->Invalidate(body);
  Collider& collider = *body.collider;
  Transform& transform = collider.transform();
  body.position = transform.position();
  body.rotation = transform.rotation();
  body.scale = transform.lossyScale();
  // The offset is in the object's unrotated axes: centre (0, 1, 0) at scale 2 gives (0, 2, 0).
  // Rotation is applied when the pose is made.
  body.shapeOffset = collider.center() * body.scale;
  body.shape = MakeShape(collider, body.scale, body);
  // A character's capsule stays upright whatever the object's rotation; only its offset turns with
  // the object.
  const btTransform pose =
      ToBt(body.position + body.rotation * body.shapeOffset, body.isCharacter() ? math::kIdentity : body.rotation);

  body.rigidbody = ClaimRigidbody(*impl_, body);
  if (body.rigidbody != nullptr) {
    impl_->byRigidbody[body.rigidbody] = &body;
    Rigidbody& rb = *body.rigidbody;
    body.builtKinematic = rb.isKinematic;
    // Bullet takes mass 0 as immovable, so a dynamic body gets at least a tiny mass.
    body.builtMass = std::max(rb.mass, 1e-4f);
    btVector3 inertia(0, 0, 0);
    const float mass = body.builtKinematic ? 0.0f : body.builtMass;
    if (mass > 0.0f) body.shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, body.shape.get(), inertia);
    info.m_startWorldTransform = pose;
    auto rigid = std::make_unique<btRigidBody>(info);
    rigid->setLinearVelocity(ToBt(rb.velocity_));
    rigid->setAngularVelocity(ToBt(rb.angularVelocity_));
    if (body.builtKinematic) {
      rigid->setCollisionFlags(rigid->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      rigid->setActivationState(DISABLE_DEACTIVATION);
    } else {
      // Fast bodies (rockets) must not pass through thin walls within one step.
      btVector3 centre;
      btScalar radius = 0;
      body.shape->getBoundingSphere(centre, radius);
      // With a bounding radius of 1, a move of more than 0.5 units in one step is swept, which is
      // 25 units/s at a step of 0.02 s.
      rigid->setCcdMotionThreshold(radius * 0.5f);
      rigid->setCcdSweptSphereRadius(radius * 0.5f);
    }
    rigid->setUserPointer(&body);
    // Two objects pair only if each one's mask accepts the other's group. As part of the static
    // group, a kinematic body pairs neither with static colliders nor with other kinematic bodies.
    const int group = body.builtKinematic ? kGroupStatic : kGroupDynamic;
    const int mask = body.builtKinematic ? (kGroupDynamic | kGroupTrigger | kGroupCharacter) : -1;
    impl_->world.addRigidBody(rigid.get(), group, mask);
    body.object = std::move(rigid);
    return;
  }

  body.object = std::make_unique<btCollisionObject>();
  body.object->setCollisionShape(body.shape.get());
  body.object->setWorldTransform(pose);
  body.object->setUserPointer(&body);
  body.object->setActivationState(DISABLE_DEACTIVATION);
  int group = kGroupStatic;
  int mask = kGroupDynamic | kGroupTrigger;
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (body.isCharacter()) {
    group = kGroupCharacter;
    mask = kGroupDynamic | kGroupTrigger;
    flags = btCollisionObject::CF_KINEMATIC_OBJECT;
  } else if (body.isTrigger()) {
    group = kGroupTrigger;
    mask = kGroupDynamic | kGroupStatic | kGroupCharacter;
    // Overlaps are still found, but the solver pushes nothing apart.
    flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  }
  body.object->setCollisionFlags(flags);
  impl_->world.addCollisionObject(body.object.get(), group, mask);
}

// Poses ------------------------------------------------------------------------

void PhysicsWorld::SyncTransforms() {
  // Comes first because SyncBody needs every body to have its library object.
  RebuildPending();
  // No transform of the engine was set since the last check: nothing to read in.
  const uint64_t version = engine_.transformVersion();
  if (!impl_->needsPoseCheck && version == impl_->checkedTransformVersion) return;
  auto& records = impl_->records;
  for (size_t i = 0; i < records.size(); ++i) {
    PoseRecord& record = records[i];
    const Transform& t = *record.transform;
    // Most colliders sit on root objects, whose world pose is their local one, and
    // most have not moved: that check runs for every collider before every query.
    if (record.valid && t.parent() == nullptr && SameBits(t.localPosition(), record.position) &&
        SameBits(t.localRotation(), record.rotation) && SameBits(t.localScale(), record.scale)) {
      continue;
    }
    Body& body = *impl_->bodies[i];
    SyncBody(body);
    // Under a parent the record stays invalid: a moving parent changes the world pose while the
    // local values stay equal, so such colliders go through SyncBody at each check.
    record = PoseRecord{&t, body.position, body.rotation, body.scale, t.parent() == nullptr};
  }
  // Reading poses sets no transform, so the version read above still holds.
  impl_->checkedTransformVersion = version;
  impl_->needsPoseCheck = false;
}

void PhysicsWorld::SyncBeforeQuery() {
  if (autoSyncTransforms) {
    SyncTransforms();
  } else {
    // Only poses may be out of date in this mode; new or changed colliders still need their
    // objects before a query can find them.
    RebuildPending();
  }
}

void PhysicsWorld::SyncBody(Body& body) {
  const Transform& transform = *body.transform;
  const Vector3 position = transform.position();
  const Quaternion rotation = transform.rotation();
  const Vector3 scale = transform.lossyScale();
  // The stored pose includes what WriteBackRigidbodies last wrote, so simulated motion does not
  // count as a move from outside.
  if (position == body.position && rotation == body.rotation && scale == body.scale) return;
  body.moved = true;
  if (scale != body.scale) {
    // The scale is built into the shape's sizes, so a new one needs a new shape; Rebuild takes in
    // position and rotation as well.
    RemoveFromLibrary(body);
    Rebuild(body);
    return;
  }
  body.position = position;
  body.rotation = rotation;
  const btTransform pose =
      ToBt(position + rotation * body.shapeOffset, body.isCharacter() ? math::kIdentity : rotation);
  body.object->setWorldTransform(pose);
  if (body.isDynamic()) {
    body.object->setInterpolationWorldTransform(pose);
    // A sleeping body would otherwise hang at its new place even with nothing beneath it.
    body.object->activate(true);
  }
  // Refreshes the bounds in the broadphase, so queries before the next step find the collider
  // where it is now.
  impl_->world.updateSingleAabb(body.object.get());
}

void PhysicsWorld::ApplyRigidbodySettings(float stepSeconds) {
  for (Rigidbody* rb : impl_->rigidbodies) {
    Body* body = impl_->Find(*rb);
    // Mass, collision flags and group are fixed when the object is built, so this switch needs a
    // rebuild, while a new mass is handled in place below.
    if (body != nullptr && (rb->isKinematic != body->builtKinematic)) {
      body->needsRebuild = true;
      impl_->anyRebuild = true;
    }
  }
  RebuildPending();
  for (Rigidbody* rb : impl_->rigidbodies) {
    Body* body = impl_->Find(*rb);
    if (body == nullptr) {
      // No collider: the body moves on its own and touches nothing.
      if (!rb->isKinematic) {
        const float mass = std::max(rb->mass, 1e-4f);
        // A force of 10 on mass 2 without gravity adds 10 / 2 * 0.02 = 0.1 units/s.
        // WriteBackRigidbodies then does the moving.
        rb->velocity_ += ((rb->useGravity ? impl_->gravity : Vector3(0.0f)) + rb->pendingForce_ / mass) * stepSeconds;
      }
      rb->pendingForce_ = Vector3(0.0f);
      continue;
    }
    auto* rigid = static_cast<btRigidBody*>(body->object.get());
    if (!body->builtKinematic) {
      const float mass = std::max(rb->mass, 1e-4f);
      if (mass != body->builtMass) {
        btVector3 inertia(0, 0, 0);
        body->shape->calculateLocalInertia(mass, inertia);
        rigid->setMassProps(mass, inertia);
        rigid->updateInertiaTensor();
        body->builtMass = mass;
      }
      // Set at each step because useGravity may have changed, and because Bullet gives a newly
      // added body the gravity of the world.
      rigid->setGravity(rb->useGravity ? ToBt(impl_->gravity) : btVector3(0, 0, 0));
      rigid->setAngularFactor(rb->freezeRotation ? 0.0f : 1.0f);
      // The zero factor only stops new spin; spin the body already has must be cleared too.
      if (rb->freezeRotation) rigid->setAngularVelocity(btVector3(0, 0, 0));
      if (rb->pendingForce_ != Vector3(0.0f)) {
        // Bullet does not move a sleeping body, so a force has to wake it first.
        rigid->activate(true);
        rigid->applyCentralForce(ToBt(rb->pendingForce_));
      }
      // Includes the force but not gravity, and must be taken before the force is cleared: 3
      // units/s with force 10 on mass 2 gives 3.1.
      body->velocityBeforeStep = FromBt(rigid->getLinearVelocity()) + rb->pendingForce_ / mass * stepSeconds;
    }
    // A force counts for one step; one given to a kinematic body is dropped.
    rb->pendingForce_ = Vector3(0.0f);
  }
}

void PhysicsWorld::WriteBackRigidbodies(float stepSeconds) {
  for (Rigidbody* rb : impl_->rigidbodies) {
    // A kinematic body follows its transform, so nothing is written back.
    if (rb->isKinematic) continue;
    // Drag 0.5 at 0.02 s keeps 0.99 of the speed. From drag 50 on the factor is 0; without the
    // limit it would turn negative and reverse the motion.
    const float keep = std::max(0.0f, 1.0f - rb->drag * stepSeconds);
    const float keepAngular = std::max(0.0f, 1.0f - rb->angularDrag * stepSeconds);
    Body* body = impl_->Find(*rb);
    if (body == nullptr) {
      rb->velocity_ *= keep;
      rb->transform().Translate(rb->velocity_ * stepSeconds);
      continue;
    }
    auto* rigid = static_cast<btRigidBody*>(body->object.get());
    rigid->setLinearVelocity(rigid->getLinearVelocity() * keep);
    rigid->setAngularVelocity(rigid->getAngularVelocity() * keepAngular);
    const btTransform& pose = rigid->getWorldTransform();
    const Quaternion rotation = glm::normalize(FromBt(pose.getRotation()));
    Transform& transform = rb->transform();
    transform.SetRotation(rotation);
    // Undoes the offset added in Rebuild: with offset (0, 1, 0) and no rotation, a library origin
    // at height 5 puts the transform at height 4.
    transform.SetPosition(FromBt(pose.getOrigin()) - rotation * body->shapeOffset);
    // Remember what the transform now reads, so the next sync sees no teleport.
    body->position = transform.position();
    // Read back instead of reusing the computed value, because SyncBody compares exactly and a
    // trip through a parent's space can round differently.
    body->rotation = transform.rotation();
    impl_->Invalidate(*body);
  }
}

Vector3 PhysicsWorld::VelocityOf(const Rigidbody& rigidbody, bool angular) const {
  const_cast<PhysicsWorld*>(this)->RebuildPending();
  if (Body* body = impl_->Find(rigidbody)) {
    const auto* rigid = static_cast<const btRigidBody*>(body->object.get());
    return FromBt(angular ? rigid->getAngularVelocity() : rigid->getLinearVelocity());
  }
  // Without a library object the stored velocity is the current one.
  return angular ? rigidbody.angularVelocity_ : rigidbody.velocity_;
}

void PhysicsWorld::SetVelocityOf(Rigidbody& rigidbody, const Vector3& velocity, bool angular) {
  RebuildPending();
  (angular ? rigidbody.angularVelocity_ : rigidbody.velocity_) = velocity;
  // The value stored above serves a rigid body without a collider; a simulated one needs it in the
  // library object too, and must be awake to act on it.
  if (Body* body = impl_->Find(rigidbody)) {
    auto* rigid = static_cast<btRigidBody*>(body->object.get());
    rigid->activate(true);
    if (angular) {
      rigid->setAngularVelocity(ToBt(velocity));
    } else {
      rigid->setLinearVelocity(ToBt(velocity));
    }
  }
}

}  // namespace engine
