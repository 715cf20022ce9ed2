// MeshRenderer: joins the render world while enabled; world bounds.
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/RenderWorld.h"

namespace engine {

void MeshRenderer::OnEnable() { RenderWorld::Of(engine()).Add(this); }
void MeshRenderer::OnDisable() { RenderWorld::Of(engine()).Remove(this); }

Bounds MeshRenderer::worldBounds() const {
  const Vector3 origin = transform().position();
  if (!mesh || mesh->vertices.empty()) return {origin, origin};
  const Bounds local = mesh->bounds();
  const Matrix4 m = transform().localToWorldMatrix();
  Bounds world{Vector3(m * Vector4(local.min, 1.0f)), Vector3(m * Vector4(local.min, 1.0f))};
  for (int i = 0; i < 8; ++i) {
    const Vector3 corner{(i & 1) ? local.max.x : local.min.x, (i & 2) ? local.max.y : local.min.y,
                         (i & 4) ? local.max.z : local.min.z};
    const Vector3 p = Vector3(m * Vector4(corner, 1.0f));
    world.min = glm::min(world.min, p);
    world.max = glm::max(world.max, p);
  }
  return world;
}

}  // namespace engine
