// UiDrawList: the interface of a frame as textured, coloured triangles in screen
// pixels, in drawing order, grouped into batches that share a texture and a clip
// rectangle. Built headless by UiSystem; drawn by the renderer.
#pragma once

#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/math/Rect.h"
#include "engine/render/Texture.h"

namespace engine {

struct UiVertex {
  Vector2 position{0.0f};  // screen pixels, bottom-left origin
  Vector2 uv{0.0f};
  Color color;
};

struct UiBatch {
  std::shared_ptr<Texture> texture;  // none: plain white
  bool clipped = false;
  Rect clip;         // screen pixels, when clipped
  size_t first = 0;  // first vertex
  size_t count = 0;  // vertices, three per triangle
};

class UiDrawList {
 public:
  // Corners in order bottom-left, top-left, top-right, bottom-right.
  void AddQuad(const std::shared_ptr<Texture>& texture, const Rect* clip, const Vector2 positions[4],
               const Vector2 uvs[4], const Color& color);
  void Clear() {
    vertices.clear();
    batches.clear();
  }

  std::vector<UiVertex> vertices;
  std::vector<UiBatch> batches;
};

}  // namespace engine
