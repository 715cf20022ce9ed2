// The kinds of collider shape the physics world builds.
#pragma once

namespace engine {

enum class ColliderShape {
  Box,        // BoxCollider
  Sphere,     // SphereCollider
  Capsule,    // CapsuleCollider
  Mesh,       // MeshCollider: static triangles
  Character,  // CharacterController: an upright capsule
};

}  // namespace engine
