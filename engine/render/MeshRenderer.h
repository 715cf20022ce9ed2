// MeshRenderer: draws a mesh with a material at its object's transform.
//
// The mesh and the material are shared (std::shared_ptr): assigning another
// material changes this renderer only; changing a material's fields changes
// every renderer that wears it.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshRenderer : public Component {
 public:
  MeshRenderer() = default;
  MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material)
      : mesh(std::move(mesh)), material(std::move(material)) {}

  std::shared_ptr<Mesh> mesh;
  std::shared_ptr<Material> material;

  // The mesh's bounds in world space (an axis-aligned box around the moved corners).
  Bounds worldBounds() const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
