// The physics contract of the engine: what game code includes to use colliders,
// rigid bodies, the character controller, queries and contact notifications.
// Nothing here exposes the physics library underneath.
//
//   PhysicsWorld::Of(engine)   the engine's world: Raycast, RaycastAll, SphereCast,
//                              OverlapSphere, gravity, SyncTransforms
//   BoxCollider, SphereCollider, CapsuleCollider, MeshCollider
//                              shapes with a centre and a trigger flag (Collider)
//   CharacterController        Move(motion) -> CollisionFlags, isGrounded, velocity
//   Rigidbody                  mass, drag, gravity, AddForce(force, ForceMode)
//   Collision, ContactPoint    what OnCollisionEnter and OnCollisionExit receive
//   LayerMask, QueryTriggers   what a query sees; IgnoreLayerCollision: what touches
#pragma once

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/CollisionFlags.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/QueryTriggers.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
