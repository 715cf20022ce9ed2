// Trigger and collision pairs after each step, and their notifications.
//
// The library keeps a contact manifold for every pair whose bounds overlap; a
// trigger pair enters only when a manifold point actually reaches the other shape
// (distance <= 0), not when the bounds merely overlap. Once touching, a pair stays
// so while the library keeps points for it (they break a little past contact), so
// a body resting on the floor does not flicker in and out.
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/WorldState.h"

namespace engine {

using namespace physics_internal;

namespace {

using PairKey = std::pair<uint64_t, uint64_t>;

// A trigger reports bodies that move; two colliders that never move stay silent.
// A collision needs a body moved by forces.
bool Reportable(const Body& a, const Body& b, bool& trigger) {
  trigger = a.isTrigger() || b.isTrigger();
  if (trigger) return a.isMobile() || b.isMobile();
  return a.isDynamic() || b.isDynamic();
}

// Solid pairs touch as soon as the library keeps a point for them, since it already
// answers such a point with a contact force; triggers need a real overlap to enter.
bool Touching(const btPersistentManifold& manifold, bool trigger, bool known) {
  for (int i = 0; i < manifold.getNumContacts(); ++i) {
    if (known || !trigger || manifold.getContactPoint(i).getDistance() <= 0.0f) return true;
  }
  return false;
}

ContactPoint MakeContact(const btVector3& onA, const btVector3& onB, const btVector3& normalOnB, bool aIsBody0) {
  ContactPoint contact;
  contact.point = FromBt((onA + onB) * 0.5f);
  // The library's normal points from body 1 to body 0.
  contact.normal = FromBt(aIsBody0 ? normalOnB : -normalOnB);
  contact.separation = (onA - onB).dot(normalOnB);
  return contact;
}

// Fresh contact points of a pair at its poses after the step.
struct PairContacts : btCollisionWorld::ContactResultCallback {
  PairContacts(const btCollisionObject* body0, bool aIsBody0) : body0_(body0), aIsBody0_(aIsBody0) {
    m_closestDistanceThreshold = 0.05f;
  }
  btScalar addSingleResult(btManifoldPoint& p, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    const bool aIs0 = a->getCollisionObject() == body0_;
    const btVector3 on0 = aIs0 ? p.getPositionWorldOnA() : p.getPositionWorldOnB();
    const btVector3 on1 = aIs0 ? p.getPositionWorldOnB() : p.getPositionWorldOnA();
    const btVector3 normalOn1 = aIs0 ? p.m_normalWorldOnB : -p.m_normalWorldOnB;
    contacts.push_back(MakeContact(on0, on1, normalOn1, aIsBody0_));
    return 0;
  }
  const btCollisionObject* body0_;
  bool aIsBody0_;
  std::vector<ContactPoint> contacts;
};

// Contact points as the body with the lower id (a) sees them. A fast body's contact
// is found ahead of its impact and the step carries it up to the surface, so the
// points are measured again at the poses after the step; the library's own points
// are the fallback.
std::vector<ContactPoint> ContactsOnA(btCollisionWorld& world, const btPersistentManifold& manifold, bool aIsBody0) {
  PairContacts fresh(manifold.getBody0(), aIsBody0);
  world.contactPairTest(const_cast<btCollisionObject*>(manifold.getBody0()),
                        const_cast<btCollisionObject*>(manifold.getBody1()), fresh);
  if (!fresh.contacts.empty()) return fresh.contacts;
  std::vector<ContactPoint> contacts;
  for (int i = 0; i < manifold.getNumContacts(); ++i) {
    const btManifoldPoint& p = manifold.getContactPoint(i);
    contacts.push_back(MakeContact(p.getPositionWorldOnA(), p.getPositionWorldOnB(), p.m_normalWorldOnB, aIsBody0));
  }
  return contacts;
}

template <class Call>
void ForEachListener(GameObject& object, Call call) {
  // A copy: a hook may add components.
  const auto components = object.components();
  for (const auto& component : components) {
    if (component->isActiveAndEnabled() && !component->isDestroyed()) call(*component);
  }
}

// The velocity with which the body went into the step, before the contact changed it.
Vector3 VelocityOf(const Body& body) { return body.isDynamic() ? body.velocityBeforeStep : Vector3(0.0f); }

Collision MakeCollision(const Body& self, const Body& other, std::vector<ContactPoint> contacts) {
  Collision collision;
  collision.collider = other.collider;
  collision.rigidbody = other.rigidbody;
  collision.gameObject = &other.collider->gameObject();
  collision.relativeVelocity = VelocityOf(other) - VelocityOf(self);
  for (ContactPoint& contact : contacts) {
    contact.thisCollider = self.collider;
    contact.otherCollider = other.collider;
  }
  collision.contacts = std::move(contacts);
  return collision;
}

}  // namespace

void PhysicsWorld::UpdatePairsAndNotify() {
  std::map<PairKey, PairState> current;
  std::vector<PendingEvent> enters;
  const int count = impl_->dispatcher.getNumManifolds();
  for (int i = 0; i < count; ++i) {
    const btPersistentManifold& manifold = *impl_->dispatcher.getManifoldByIndexInternal(i);
    Body* body0 = WorldState::BodyOf(manifold.getBody0());
    Body* body1 = WorldState::BodyOf(manifold.getBody1());
    if (body0 == nullptr || body1 == nullptr || body0 == body1) continue;
    bool trigger = false;
    if (!Reportable(*body0, *body1, trigger)) continue;
    const bool aIsBody0 = body0->id < body1->id;
    const PairKey key = aIsBody0 ? PairKey{body0->id, body1->id} : PairKey{body1->id, body0->id};
    auto known = impl_->pairs.find(key);
    const bool wasTouching = known != impl_->pairs.end() && known->second.trigger == trigger;
    if (current.count(key) != 0 || !Touching(manifold, trigger, wasTouching)) continue;
    current[key] = wasTouching ? known->second : PairState{trigger, false};
    if (wasTouching) continue;
    PendingEvent event{
        trigger ? PendingEvent::Kind::TriggerEnter : PendingEvent::Kind::CollisionEnter, key.first, key.second, {}};
    if (!trigger) event.contactsOnA = ContactsOnA(impl_->world, manifold, aIsBody0);
    enters.push_back(std::move(event));
  }

  std::vector<PendingEvent> events;
  for (const auto& [key, state] : impl_->pairs) {
    auto now = current.find(key);
    const bool gone = now == current.end() || now->second.trigger != state.trigger;
    if (!gone) continue;
    if (state.trigger && state.entered) events.push_back({PendingEvent::Kind::TriggerExit, key.first, key.second, {}});
    if (!state.trigger) events.push_back({PendingEvent::Kind::CollisionExit, key.first, key.second, {}});
  }
  impl_->pairs = std::move(current);
  // Exits first, then enters, each in pair order (ids: the order of enabling).
  std::sort(enters.begin(), enters.end(),
            [](const auto& x, const auto& y) { return x.a != y.a ? x.a < y.a : x.b < y.b; });
  for (auto& event : enters) events.push_back(std::move(event));
  for (auto& event : events) Dispatch(event);
}

void PhysicsWorld::Dispatch(PendingEvent& event) {
  // Each side is looked up afresh: an earlier hook may have disabled either body.
  auto side = [&](uint64_t selfId, uint64_t otherId, auto call) {
    Body* self = impl_->Find(selfId);
    Body* other = impl_->Find(otherId);
    if (self == nullptr || other == nullptr) return;
    call(*self, *other);
  };
  const PairKey key{event.a, event.b};
  switch (event.kind) {
    case PendingEvent::Kind::TriggerExit:
      for (auto [s, o] : {key, PairKey{key.second, key.first}}) {
        side(s, o, [](Body& self, Body& other) {
          ForEachListener(self.collider->gameObject(), [&](Component& c) { c.OnTriggerExit(*other.collider); });
        });
      }
      break;
    case PendingEvent::Kind::TriggerEnter: {
      auto pair = impl_->pairs.find(key);
      if (pair == impl_->pairs.end()) return;  // gone before its turn
      pair->second.entered = true;
      for (auto [s, o] : {key, PairKey{key.second, key.first}}) {
        if (impl_->pairs.count(key) == 0) return;  // an exit went out meanwhile
        side(s, o, [](Body& self, Body& other) {
          ForEachListener(self.collider->gameObject(), [&](Component& c) { c.OnTriggerEnter(*other.collider); });
        });
      }
      break;
    }
    case PendingEvent::Kind::CollisionEnter: {
      std::vector<ContactPoint> onB = event.contactsOnA;
      for (ContactPoint& contact : onB) contact.normal = -contact.normal;
      side(key.first, key.second, [&](Body& self, Body& other) {
        const Collision collision = MakeCollision(self, other, event.contactsOnA);
        ForEachListener(self.collider->gameObject(), [&](Component& c) { c.OnCollisionEnter(collision); });
      });
      side(key.second, key.first, [&](Body& self, Body& other) {
        const Collision collision = MakeCollision(self, other, onB);
        ForEachListener(self.collider->gameObject(), [&](Component& c) { c.OnCollisionEnter(collision); });
      });
      break;
    }
    case PendingEvent::Kind::CollisionExit:
      for (auto [s, o] : {key, PairKey{key.second, key.first}}) {
        side(s, o, [](Body& self, Body& other) {
          const Collision collision = MakeCollision(self, other, {});
          ForEachListener(self.collider->gameObject(), [&](Component& c) { c.OnCollisionExit(collision); });
        });
      }
      break;
  }
}

void PhysicsWorld::SendExitsOnRemoval(Body& body) {
  std::vector<PendingEvent> exits;
  for (auto it = impl_->pairs.begin(); it != impl_->pairs.end();) {
    const bool involved = it->first.first == body.id || it->first.second == body.id;
    if (involved && it->second.trigger && it->second.entered)
      exits.push_back({PendingEvent::Kind::TriggerExit, it->first.first, it->first.second, {}});
    if (involved && !it->second.trigger)
      exits.push_back({PendingEvent::Kind::CollisionExit, it->first.first, it->first.second, {}});
    it = involved ? impl_->pairs.erase(it) : std::next(it);
  }
  // The body is still registered while its exits go out, so both sides are found.
  for (PendingEvent& event : exits) Dispatch(event);
}

}  // namespace engine
