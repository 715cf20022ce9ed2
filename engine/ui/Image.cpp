// Image: one quad per frame.
#include "engine/ui/Image.h"

#include "engine/ui/RectTransform.h"

namespace engine {

void Image::Populate(UiDrawList& list, const UiDrawContext& context) {
  Rect r = rectTransform().rect();
  if (preserveAspect && sprite && sprite->height() > 0.0f && r.height > 0.0f) {
    const float spriteAspect = sprite->width() / sprite->height();
    if (r.width / r.height > spriteAspect) {
      const float w = r.height * spriteAspect;
      r.x += (r.width - w) * 0.5f;
      r.width = w;
    } else {
      const float h = r.width / spriteAspect;
      r.y += (r.height - h) * 0.5f;
      r.height = h;
    }
  }
  if (sprite) {
    AddLocalQuad(list, context, r, sprite->uvMin(), sprite->uvMax(), finalColor(), sprite->texture);
  } else {
    AddLocalQuad(list, context, r, Vector2(0.0f), Vector2(1.0f), finalColor(), nullptr);
  }
}

}  // namespace engine
