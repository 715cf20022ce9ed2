// Canvas: the root of an interface drawn over the screen.
//
// A canvas on a root object covers the whole screen: its object sits at the
// screen centre scaled by the canvas scale, so its children's world positions are
// screen pixels. The scale is scaleFactor, or, with a reference resolution, the
// one that fits that resolution to the screen (matchWidthOrHeight 0 follows the
// width, 1 the height, between them a blend). With fitReference the scale is the
// smaller of the two ratios instead, so the whole reference rectangle lies on any
// screen: a wider screen gives the canvas more width, a squarer one more height.
// Such a canvas on a portrait screen keeps its landscape layout in a band of the
// reference shape across the middle (letterboxed). Canvases draw in increasing
// sortingOrder, then in the order they were enabled; later ones are on top.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/math/Rect.h"

namespace engine {

class Canvas : public Component {
 public:
  int sortingOrder = 0;
  float scaleFactor = 1.0f;
  Vector2 referenceResolution{0.0f};  // 0: use scaleFactor
  float matchWidthOrHeight = 0.0f;
  bool fitReference = false;

  // The scale in effect: screen pixels per canvas unit.
  float scale() const;
  // The part of the screen the canvas covers, in pixels (bottom-left origin):
  // the whole screen, or the letterbox band.
  Rect area() const;
  // The covered size in pixels, and in canvas units.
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
