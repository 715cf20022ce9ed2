// LineOfSight: whether a bot's eye sees a soldier: the first thing a ray from the
// eye to the point meets (hit zones included) belongs to the soldier's object.
#pragma once

#include "engine/math/Math.h"

namespace engine {
class GameObject;
class PhysicsWorld;
}  // namespace engine

bool InLineOfSight(engine::PhysicsWorld& physics, const engine::Vector3& eye, const engine::Vector3& point,
                   const engine::GameObject& soldier);
// The object whose collider a ray from the eye along direction meets first within
// range, or none.
engine::GameObject* FirstInLine(engine::PhysicsWorld& physics, const engine::Vector3& eye,
                                const engine::Vector3& direction, float range);
