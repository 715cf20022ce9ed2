// NavGeometry: the triangles of a map's solid boxes and the links of its ladders.
#include "bots/NavGeometry.h"

#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"

using engine::Vector3;
namespace math = engine::math;

namespace {

constexpr float kLadderFootDistance = 1.0f;  // in front of a ladder, where a climb starts
constexpr float kLadderTopDistance = 2.0f;   // behind it, on top, where a climb ends

Vector3 Flat(const Vector3& v) { return {v.x, 0.0f, v.z}; }

// The surface under a point, found by a ray from a little above it; the point
// itself when nothing is below.
Vector3 OnSurface(engine::Engine& engine, const Vector3& point) {
  const auto hit =
      engine::PhysicsWorld::Of(engine).Raycast(point + Vector3(0.0f, 1.0f, 0.0f), {0.0f, -1.0f, 0.0f}, 4.0f,
                                               engine::LayerMask::kDefaultRaycastLayers, engine::QueryTriggers::Ignore);
  return hit ? hit->point : point;
}

void AddBoxCollider(NavGeometry& geometry, const engine::BoxCollider& box) {
  const engine::Transform& frame = box.transform();
  Vector3 corners[8];
  for (int i = 0; i < 8; ++i) {
    const Vector3 unit{(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f};
    corners[i] = frame.TransformPoint(box.center() + unit * box.size());
  }
  geometry.AddBox(corners);
}

}  // namespace

void NavGeometry::AddBox(const Vector3 (&corners)[8]) {
  const int base = static_cast<int>(vertices.size() / 3);
  for (const Vector3& corner : corners) {
    vertices.insert(vertices.end(), {corner.x, corner.y, corner.z});
  }
  // Two triangles per face, wound so that their normals point out of the box:
  // the walkable ones are then told apart by their slope.
  static constexpr int kFaces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                                       {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
  for (const auto& face : kFaces) {
    triangles.insert(triangles.end(), {base + face[0], base + face[2], base + face[1]});
    triangles.insert(triangles.end(), {base + face[0], base + face[3], base + face[2]});
  }
}

NavGeometry NavGeometryFromScene(engine::Engine& engine) {
  NavGeometry geometry;
  const std::function<void(engine::GameObject&)> visit = [&](engine::GameObject& object) {
    if (!object.activeSelf()) return;
    if (object.layer != engine::LayerMask::kIgnoreRaycastLayer) {
      for (engine::BoxCollider* box : object.GetComponents<engine::BoxCollider>()) {
        if (!box->isTrigger()) AddBoxCollider(geometry, *box);
      }
    }
    for (engine::Transform* child : object.transform().children()) visit(child->gameObject());
  };
  for (engine::GameObject* root : engine.RootObjects()) visit(*root);

  engine::GameObject* points = engine.Find("_ReferencePoints");
  engine::Transform* ladders = points != nullptr ? points->transform().Find("Ladders") : nullptr;
  if (ladders == nullptr) return geometry;
  for (engine::Transform* ladder : ladders->children()) {
    const auto* box = ladder->gameObject().GetComponent<engine::BoxCollider>();
    const float halfHeight = box != nullptr ? box->size().y * 0.5f : 0.0f;
    const Vector3 into = math::Normalized(Flat(ladder->forward()));
    const Vector3 foot = ladder->position() - into * kLadderFootDistance - Vector3(0.0f, halfHeight, 0.0f);
    const Vector3 top = ladder->position() + into * kLadderTopDistance + Vector3(0.0f, halfHeight, 0.0f);
    geometry.links.push_back({OnSurface(engine, foot), OnSurface(engine, top), ladder->gameObject().name});
  }
  return geometry;
}
