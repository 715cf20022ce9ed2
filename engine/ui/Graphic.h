// Graphic: an interface element that draws into the frame's draw list and can be
// hit by a pointer: the base of Image and Text.
//
// A graphic draws when its object is active under an enabled canvas and the
// component is enabled; later siblings and children draw on top. With
// raycastTarget off, pointers pass through it to what lies below.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

class Canvas;
class RectTransform;

struct UiDrawContext {
  const Canvas* canvas = nullptr;
  const Rect* clip = nullptr;  // screen pixels; none when nothing clips
};

class Graphic : public Component {
 public:
  Color color = kWhite;
  bool raycastTarget = true;
  // Set by buttons and toggles to show their state; multiplies color.
  Color stateTint = kWhite;

  RectTransform& rectTransform() const;
  Color finalColor() const;

  virtual void Populate(UiDrawList& list, const UiDrawContext& context) = 0;
  // Whether a screen point hits the graphic (its rectangle, by default).
  virtual bool HitTest(Vector2 screenPoint) const;

  static Color Multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

 protected:
  // Adds a quad for a rectangle in the element's local units.
  void AddLocalQuad(UiDrawList& list, const UiDrawContext& context, const Rect& local, Vector2 uvMin, Vector2 uvMax,
                    const Color& color, const std::shared_ptr<Texture>& texture) const;
};

}  // namespace engine
