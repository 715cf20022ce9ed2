// The navigation mesh of every shipped map, built from the map's real colliders:
// every spawn point reaches every other one and the top of every ladder (the
// roofs and lofts), and a path onto a roof climbs a ladder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bots/NavGeometry.h"
#include "bots/NavMesh.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "scenery/GameScenes.h"

using engine::Vector3;
namespace math = engine::math;

namespace {

struct LoadedMap {
  engine::Engine engine;
  NavGeometry geometry;
  std::unique_ptr<NavMesh> mesh;
  std::string error;

  explicit LoadedMap(const char* name) {
    RegisterGameScenes(engine);
    engine.scenes().LoadScene(name);
    engine.Frame(1.0 / 60.0);
    geometry = NavGeometryFromScene(engine);
    mesh = NavMesh::Build(geometry, error);
  }

  std::vector<Vector3> SpawnPoints() {
    std::vector<Vector3> points;
    for (engine::Transform* point : engine.Find("_ReferencePoints")->transform().Find("SpawnPoints")->children()) {
      points.push_back(point->position());
    }
    return points;
  }
};

// A path that ends where it was asked to go (the goal snapped onto the mesh).
bool Reaches(const NavMesh& mesh, const Vector3& from, const Vector3& to) {
  const std::vector<NavWaypoint> path = mesh.FindPath(from, to);
  return path.size() >= 2 && math::Distance(path.back().point, to) < 1.5f;
}

}  // namespace

class MapNavigation : public testing::TestWithParam<const char*> {};

TEST_P(MapNavigation, EverySpawnPointReachesEveryOtherAndEveryLadderTop) {
  LoadedMap map(GetParam());
  ASSERT_NE(map.mesh, nullptr) << map.error;
  const std::vector<Vector3> spawns = map.SpawnPoints();
  ASSERT_GE(spawns.size(), 2u);
  ASSERT_FALSE(map.geometry.links.empty());
  for (size_t i = 0; i < spawns.size(); ++i) {
    for (size_t j = 0; j < spawns.size(); ++j) {
      if (i == j) continue;
      EXPECT_TRUE(Reaches(*map.mesh, spawns[i], spawns[j])) << "spawn " << i << " to spawn " << j;
    }
    for (const NavLink& link : map.geometry.links) {
      EXPECT_TRUE(Reaches(*map.mesh, spawns[i], link.to)) << "spawn " << i << " to the top of " << link.ladder;
    }
  }
}

TEST_P(MapNavigation, APathOntoARoofClimbsItsLadder) {
  LoadedMap map(GetParam());
  ASSERT_NE(map.mesh, nullptr) << map.error;
  for (size_t l = 0; l < map.geometry.links.size(); ++l) {
    const NavLink& link = map.geometry.links[l];
    // From the ladder's foot onto its top: a ground walk cannot get there.
    const std::vector<NavWaypoint> path = map.mesh->FindPath(link.from, link.to);
    ASSERT_GE(path.size(), 2u) << link.ladder;
    bool climbs = false;
    for (const NavWaypoint& corner : path) climbs = climbs || corner.link >= 0;
    std::string corners;
    for (const NavWaypoint& c : path)
      corners += " (" + std::to_string(c.point.x) + "," + std::to_string(c.point.y) + "," + std::to_string(c.point.z) +
                 "|" + std::to_string(c.link) + ")";
    EXPECT_TRUE(climbs) << link.ladder << " is walked around instead of climbed:" << corners << " from " << link.from.y
                        << " to " << link.to.x << "," << link.to.y << "," << link.to.z;
    EXPECT_GT(link.to.y, link.from.y + 2.0f) << link.ladder;
  }
}

INSTANTIATE_TEST_SUITE_P(ShippedMaps, MapNavigation, testing::Values("City", "Halloween", "Island"));
