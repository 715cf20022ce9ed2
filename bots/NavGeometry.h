// NavGeometry: what a navigation mesh is built from: the solid triangles of a map
// (world units, counter-clockwise seen from the walkable side does not matter:
// walkability is decided by the slope) and its links (ladders).
#pragma once

#include <vector>

#include "bots/NavLink.h"
#include "engine/math/Math.h"

namespace engine {
class Engine;
}

struct NavGeometry {
  std::vector<float> vertices;  // x, y, z per vertex
  std::vector<int> triangles;   // three vertex indices per triangle
  std::vector<NavLink> links;

  // Adds the six faces of a box given by its eight world corners in the order
  // of a unit cube's corners (x fastest, then y, then z).
  void AddBox(const engine::Vector3 (&corners)[8]);
};

// The solid box colliders of the loaded map scene (triggers and the layer ray
// casts ignore are left out: ladders, water, soldiers) and one link per ladder
// under "_ReferencePoints/Ladders", from its foot to the top of what it leans on.
NavGeometry NavGeometryFromScene(engine::Engine& engine);
