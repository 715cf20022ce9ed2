// MeshCollider: validation of the triangles handed in.
#include "engine/physics/MeshCollider.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

namespace engine {

// Checks a triangle list before storing it, swaps a bad one for an empty mesh, and reports the
// shape as changed in both cases.
void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<uint32_t> indices) {
  const bool wholeTriangles = indices.size() % 3 == 0;
  const bool inRange = std::all_of(indices.begin(), indices.end(), [&](uint32_t i) { return i < vertices.size(); });
  if (!wholeTriangles || !inRange) {
    Log::Error("MeshCollider on '" + gameObject().name + "': bad mesh (" + std::to_string(vertices.size()) +
               " vertices, " + std::to_string(indices.size()) + " indices); left empty");
    // Both lists go together, so triangleCount() is 0 and MakeMeshShape builds an empty shape.
    vertices.clear();
    indices.clear();
  }
  vertices_ = std::move(vertices);
  indices_ = std::move(indices);
  MarkShapeChanged();
}

}  // namespace engine
