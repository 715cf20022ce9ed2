// LineOfSight: one ray that stops at the first collider, triggers (hit zones) included.
#include "bots/LineOfSight.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

engine::GameObject* FirstInLine(engine::PhysicsWorld& physics, const engine::Vector3& eye,
                                const engine::Vector3& direction, float range) {
  const auto hit =
      physics.Raycast(eye, direction, range, engine::LayerMask::kDefaultRaycastLayers, engine::QueryTriggers::Collide);
  return hit ? &hit->collider->gameObject() : nullptr;
}

bool InLineOfSight(engine::PhysicsWorld& physics, const engine::Vector3& eye, const engine::Vector3& point,
                   const engine::GameObject& soldier) {
  const engine::Vector3 to = point - eye;
  engine::GameObject* first = FirstInLine(physics, eye, to, engine::math::Magnitude(to) + 1.0f);
  for (engine::Transform* t = first != nullptr ? &first->transform() : nullptr; t != nullptr; t = t->parent()) {
    if (&t->gameObject() == &soldier) return true;
  }
  return false;
}
