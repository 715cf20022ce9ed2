// Image: a sprite, or a plain colour when it has none, stretched over the
// element's rectangle and tinted by its colour.
#pragma once

#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

class Image : public Graphic {
 public:
  std::shared_ptr<Sprite> sprite;
  // Keeps the sprite's proportions inside the rectangle, centred.
  bool preserveAspect = false;

  void Populate(UiDrawList& list, const UiDrawContext& context) override;
};

}  // namespace engine
