// NavMesh: the walkable surfaces of a map as a navigation mesh, built once when
// the map loads from its solid colliders, with the ladders as links, and the
// path queries of the bots on it. Built and queried on the frame thread; the
// queries keep scratch state, so one mesh serves one caller at a time. Units are
// world units; the agent is the soldier's capsule (2 high, 0.4 radius).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bots/NavGeometry.h"
#include "bots/NavWaypoint.h"
#include "engine/math/Math.h"

class dtNavMesh;
class dtNavMeshQuery;

class NavMesh {
 public:
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // The mesh of the geometry, or none with the reason in error.
  static std::unique_ptr<NavMesh> Build(const NavGeometry& geometry, std::string& error);

  // The nearest point on the mesh within a few units of point, if any.
  std::optional<engine::Vector3> NearestPoint(const engine::Vector3& point) const;
  // The corners from start to goal (both snapped onto the mesh), the first being
  // the start and the last the goal; empty when either is off the mesh or the
  // goal cannot be reached.
  std::vector<NavWaypoint> FindPath(const engine::Vector3& start, const engine::Vector3& goal) const;
  // A point of the mesh chosen uniformly by area, with random numbers in [0, 1) from next.
  std::optional<engine::Vector3> RandomPoint(float (*next)()) const;

  const std::vector<NavLink>& links() const { return links_; }
  int polygonCount() const;

 private:
  NavMesh() = default;

  dtNavMesh* mesh_ = nullptr;
  dtNavMeshQuery* query_ = nullptr;
  std::vector<NavLink> links_;
};
