// The maps of the build list: what the match wiring needs, and ground under every spawn.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "scenery/GameScenes.h"
#include "scenery/MapScene.h"

namespace {

int CountChildren(engine::Transform* parent, const std::string& prefix) {
  int count = 0;
  for (engine::Transform* child : parent->children()) count += child->gameObject().name.rfind(prefix, 0) == 0;
  return count;
}

}  // namespace

TEST(MapScenes, TheBuildListHoldsTheMenuThenTheThreeMapsInOrder) {
  engine::Engine engine;
  RegisterGameScenes(engine);
  ASSERT_EQ(engine.scenes().sceneCountInBuildSettings(), 4);
  EXPECT_EQ(engine.scenes().NameOf(0), "_MainMenu");
  EXPECT_EQ(engine.scenes().NameOf(1), "City");
  EXPECT_EQ(engine.scenes().NameOf(2), "Halloween");
  EXPECT_EQ(engine.scenes().NameOf(3), "Island");
}

TEST(MapScenes, EveryMapHasItsReferencePointsAndGroundUnderEverySpawn) {
  for (const char* map : {"City", "Halloween", "Island"}) {
    engine::Engine engine;
    RegisterGameScenes(engine);
    engine::ScopedLogCapture capture;
    engine.scenes().LoadScene(map);
    engine.Frame(0.02);
    EXPECT_FALSE(capture.Contains(engine::LogLevel::Error, "Map file")) << map;
    engine::GameObject* points = engine.Find("_ReferencePoints");
    ASSERT_NE(points, nullptr) << map;
    engine::Transform& root = points->transform();
    EXPECT_NE(root.Find("WelcomeCamera"), nullptr) << map;
    ASSERT_NE(root.Find("BuySpots"), nullptr) << map;
    EXPECT_GE(root.Find("BuySpots")->childCount(), 2u) << map;
    ASSERT_NE(root.Find("Ladders"), nullptr) << map;
    EXPECT_GE(root.Find("Ladders")->childCount(), 1u) << map;
    engine::Transform* spawns = root.Find("SpawnPoints");
    ASSERT_NE(spawns, nullptr) << map;
    EXPECT_GE(CountChildren(spawns, "TeamASpawn"), 8) << map;
    EXPECT_GE(CountChildren(spawns, "TeamBSpawn"), 8) << map;

    engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(engine);
    float nearestEnemyDistance = 1e9f;
    for (engine::Transform* spawn : spawns->children()) {
      const auto ground = physics.Raycast(spawn->position() + engine::Vector3(0, 1, 0), engine::math::kDown, 3.0f);
      EXPECT_TRUE(ground.has_value()) << map << " " << spawn->gameObject().name;
      if (spawn->gameObject().name.rfind("TeamASpawn", 0) != 0) continue;
      for (engine::Transform* other : spawns->children()) {
        if (other->gameObject().name.rfind("TeamBSpawn", 0) == 0) {
          nearestEnemyDistance =
              std::min(nearestEnemyDistance, engine::math::Distance(spawn->position(), other->position()));
        }
      }
    }
    EXPECT_GT(nearestEnemyDistance, 60.0f) << map << ": the teams start far apart";
  }
}

TEST(MapScenes, AMissingOrMalformedMapFileIsReportedAsAFailure) {
  engine::Engine engine;
  engine::ScopedLogCapture capture;
  EXPECT_FALSE(BuildMapScene(engine, "/nonexistent/map.json"));
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "cannot be read"));
  const auto file = std::filesystem::temp_directory_path() / "vantorq-bad-map.json";
  { std::ofstream(file) << R"({"name": "Broken", "blocks": [{"name": 5}]})"; }
  EXPECT_FALSE(BuildMapScene(engine, file));
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "is malformed"));
  std::filesystem::remove(file);
}
