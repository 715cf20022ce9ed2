// Speed of the physics: ray casts against a map, character moves, rigid-body steps.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Rotation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {

using engine::Vector3;

constexpr float kMapHalfSize = 100.0f;

// A floor, four outer walls and 495 boxes of assorted sizes and turns on a
// 200 x 200 map: 500 colliders, the same every run.
void BuildMap(engine::Engine& engine) {
  auto box = [&](const Vector3& position, const Vector3& size, float yaw) {
    engine::GameObject* object = engine.CreateObject("Box");
    object->transform().SetPosition(position);
    object->transform().SetRotation(engine::math::Euler(0, yaw, 0));
    object->AddComponent<engine::BoxCollider>()->SetSize(size);
  };
  box(Vector3(0, -0.5f, 0), Vector3(2 * kMapHalfSize, 1, 2 * kMapHalfSize), 0);
  for (int side = 0; side < 4; ++side) {
    const float sign = side % 2 == 0 ? 1.0f : -1.0f;
    const Vector3 position = side < 2 ? Vector3(sign * kMapHalfSize, 5, 0) : Vector3(0, 5, sign * kMapHalfSize);
    const Vector3 size = side < 2 ? Vector3(1, 10, 2 * kMapHalfSize) : Vector3(2 * kMapHalfSize, 10, 1);
    box(position, size, 0);
  }
  std::mt19937 random(500);
  std::uniform_real_distribution<float> place(-kMapHalfSize + 5, kMapHalfSize - 5);
  std::uniform_real_distribution<float> extent(0.5f, 6.0f);
  std::uniform_real_distribution<float> turn(0.0f, 90.0f);
  for (int i = 0; i < 495; ++i) {
    const Vector3 size(extent(random), extent(random), extent(random));
    box(Vector3(place(random), size.y * 0.5f, place(random)), size, turn(random));
  }
}

void BM_RayCasts10000AgainstAMapOf500Boxes(benchmark::State& state) {
  engine::Engine engine;
  BuildMap(engine);
  engine::PhysicsWorld& world = engine::PhysicsWorld::Of(engine);
  // Argument 0: the world reads transforms in before every ray (the default);
  // 1: once, as a caller may ask for a burst of rays in which nothing moves.
  world.autoSyncTransforms = state.range(0) == 0;
  world.SyncTransforms();
  std::mt19937 random(10000);
  std::uniform_real_distribution<float> place(-kMapHalfSize, kMapHalfSize);
  std::uniform_real_distribution<float> height(0.5f, 3.0f);
  std::uniform_real_distribution<float> angle(0.0f, 360.0f);
  std::uniform_real_distribution<float> pitch(-20.0f, 20.0f);
  struct Ray {
    Vector3 origin;
    Vector3 direction;
  };
  std::vector<Ray> rays;
  for (int i = 0; i < 10000; ++i) {
    const Vector3 direction = engine::math::Euler(pitch(random), angle(random), 0) * engine::math::kForward;
    rays.push_back({Vector3(place(random), height(random), place(random)), direction});
  }
  int64_t hits = 0;
  for (auto _ : state) {
    for (const Ray& ray : rays) hits += world.Raycast(ray.origin, ray.direction, 500.0f).has_value() ? 1 : 0;
  }
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(rays.size()));
  state.counters["hit_fraction"] = static_cast<double>(hits) / (state.iterations() * 10000.0);
}
BENCHMARK(BM_RayCasts10000AgainstAMapOf500Boxes)->ArgName("syncOnce")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_TwentyCharacterControllersMoveForOneStep(benchmark::State& state) {
  engine::Engine engine;
  BuildMap(engine);
  std::vector<engine::CharacterController*> soldiers;
  for (int i = 0; i < 20; ++i) {
    engine::GameObject* soldier = engine.CreateObject("Soldier");
    soldier->layer = engine::LayerMask::kIgnoreRaycastLayer;
    soldier->transform().SetPosition(Vector3(-60.0f + 6.0f * i, 0.05f, -60.0f + 5.0f * (i % 4)));
    auto* controller = soldier->AddComponent<engine::CharacterController>();
    controller->SetCenter(Vector3(0, 1, 0));
    soldiers.push_back(controller);
  }
  engine.Frame(0.02);
  // Walking speed with the downward push of a grounded soldier, turning slowly so
  // that the soldiers meet walls, boxes and each other.
  int64_t stepIndex = 0;
  for (auto _ : state) {
    for (size_t i = 0; i < soldiers.size(); ++i) {
      const float yaw = 0.5f * static_cast<float>(stepIndex) + 37.0f * static_cast<float>(i);
      const Vector3 walk = engine::math::Euler(0, yaw, 0) * engine::math::kForward * 9.0f;
      soldiers[i]->Move((walk + Vector3(0, -6.75f, 0)) * 0.02f);
    }
    ++stepIndex;
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(soldiers.size()));
}
BENCHMARK(BM_TwentyCharacterControllersMoveForOneStep)->Unit(benchmark::kMicrosecond);

void BM_FiftyRigidBodiesStep(benchmark::State& state) {
  engine::Engine engine;
  BuildMap(engine);
  std::vector<engine::Rigidbody*> bodies;
  std::mt19937 random(50);
  std::uniform_real_distribution<float> spread(-8.0f, 8.0f);
  std::uniform_real_distribution<float> speed(-15.0f, 15.0f);
  for (int i = 0; i < 50; ++i) {
    engine::GameObject* object = engine.CreateObject("Body");
    object->transform().SetPosition(Vector3(spread(random), 3.0f + 1.5f * static_cast<float>(i % 10), spread(random)));
    if (i % 2 == 0) {
      object->AddComponent<engine::SphereCollider>()->SetRadius(0.4f);
    } else {
      object->AddComponent<engine::BoxCollider>()->SetSize(Vector3(0.8f));
    }
    bodies.push_back(object->AddComponent<engine::Rigidbody>());
  }
  auto launch = [&] {
    for (engine::Rigidbody* body : bodies) body->SetVelocity(Vector3(speed(random), 12.0f, speed(random)));
  };
  launch();
  int64_t steps = 0;
  for (auto _ : state) {
    engine.Frame(0.02);  // one frame of one physics step
    // Throw them up again before they settle, so every step has moving bodies.
    if (++steps % 100 == 0) launch();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FiftyRigidBodiesStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
