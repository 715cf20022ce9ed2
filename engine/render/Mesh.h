// Mesh: triangles with positions, normals and texture coordinates, in memory, and
// the procedural shapes the game builds its scenery and soldiers from.
//
// The shapes are centred on the origin and sized in units: a box of the given
// size, a sphere of the given radius, a capsule and a cylinder standing along +Y
// with the given radius and total height, a plane in XZ facing +Y. The renderer
// draws both faces, so the winding of a triangle does not matter.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Bounds.h"

namespace engine {

struct MeshVertex {
  Vector3 position{0.0f};
  Vector3 normal{0.0f, 1.0f, 0.0f};
  Vector2 uv{0.0f};
};

class Mesh {
 public:
  static std::shared_ptr<Mesh> Box(Vector3 size = Vector3(1.0f));
  static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24);
  static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int segments = 24);
  static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
  static std::shared_ptr<Mesh> Plane(float width = 10.0f, float depth = 10.0f);

  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;  // three per triangle

  Bounds bounds() const;
  // Marks the mesh changed, so that the renderer uploads it again.
  void Apply() { ++revision_; }
  uint64_t revision() const { return revision_; }

 private:
  void AddQuad(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c, const MeshVertex& d);
  // A ring-by-ring surface of revolution about +Y: profile points (radius, y) with normals.
  void AddLathe(const std::vector<Vector2>& profile, const std::vector<Vector2>& normals, int segments);
  void AddDisc(float radius, float y, bool facingUp, int segments);

  uint64_t revision_ = 1;
};

}  // namespace engine
