// MeshCollider: static triangles (map geometry). The mesh is copied in; triangles
// are listed as three vertex indices each, in local space.
// A rigid body never simulates a mesh collider; moving its object moves it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class MeshCollider : public Collider {
 public:
  ColliderShape shape() const override { return ColliderShape::Mesh; }
  // Replaces the mesh; indices out of range or a count not divisible by three are
  // logged and the mesh is left empty.
  void SetMesh(std::vector<Vector3> vertices, std::vector<uint32_t> indices);
  const std::vector<Vector3>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }
  size_t triangleCount() const { return indices_.size() / 3; }

 private:
  std::vector<Vector3> vertices_;
  std::vector<uint32_t> indices_;
};

}  // namespace engine
