// Canvas: the root of an interface drawn over the screen.
//
// A canvas on a root object covers the whole screen: its object sits at the
// screen centre scaled by the canvas scale, so its children's world positions are
// screen pixels. The scale is scaleFactor, or, with a reference resolution, the
// one that fits that resolution to the screen (matchWidthOrHeight 0 follows the
// width, 1 the height, between them a blend). Canvases draw in increasing
// sortingOrder, then in the order they were enabled; later ones are on top.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class Canvas : public Component {
 public:
  int sortingOrder = 0;
  float scaleFactor = 1.0f;
  Vector2 referenceResolution{0.0f};  // 0: use scaleFactor
  float matchWidthOrHeight = 0.0f;

  // The scale in effect: screen pixels per canvas unit.
  float scale() const;
  // The screen size in pixels, and in canvas units.
  int pixelWidth() const;
  int pixelHeight() const;
  Vector2 size() const;
  bool isRootCanvas() const;

  // Puts the canvas object over the screen; the interface calls it every frame.
  void UpdateRoot();

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
