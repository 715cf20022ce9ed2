// Graphic: shared drawing and hit testing of interface elements.
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform& Graphic::rectTransform() const { return RectTransform::Of(gameObject()); }

Color Graphic::finalColor() const { return Multiply(color, stateTint); }

bool Graphic::HitTest(Vector2 screenPoint) const { return rectTransform().ContainsScreenPoint(screenPoint); }

void Graphic::AddLocalQuad(UiDrawList& list, const UiDrawContext& context, const Rect& local, Vector2 uvMin,
                           Vector2 uvMax, const Color& quadColor, const std::shared_ptr<Texture>& texture) const {
  const Transform& t = transform();
  const Vector3 corners[4] = {
      t.TransformPoint({local.x, local.y, 0.0f}), t.TransformPoint({local.x, local.yMax(), 0.0f}),
      t.TransformPoint({local.xMax(), local.yMax(), 0.0f}), t.TransformPoint({local.xMax(), local.y, 0.0f})};
  const Vector2 positions[4] = {{corners[0].x, corners[0].y},
                                {corners[1].x, corners[1].y},
                                {corners[2].x, corners[2].y},
                                {corners[3].x, corners[3].y}};
  const Vector2 uvs[4] = {{uvMin.x, uvMin.y}, {uvMin.x, uvMax.y}, {uvMax.x, uvMax.y}, {uvMax.x, uvMin.y}};
  list.AddQuad(texture, context.clip, positions, uvs, quadColor);
}

}  // namespace engine
