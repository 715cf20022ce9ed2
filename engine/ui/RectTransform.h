// RectTransform: the rectangle of an interface element inside its parent's
// rectangle: anchors, pivot, anchored position and size; rotation and scale are
// those of the object's Transform.
//
// Units are canvas units (screen pixels divided by the canvas scale). The world
// space of an interface is the screen: an element's transform().position() is its
// pivot in screen pixels from the bottom-left corner, so game code may place an
// element by its screen position as well as by its anchored position.
//
// The object's Transform stays the one truth for position: the anchored position
// is the local position less the anchor reference point (the point between the
// anchors chosen by the pivot, in the parent's rectangle). When the anchors, the
// pivot or the parent's size change, the local position is shifted so that the
// anchored position is kept; a panel animator that moves the local position moves
// the element. When the rect transform first lays out, the object's local position
// is taken as its anchored position (a fresh child starts at its anchors); after a
// change of parent, the local position the Transform kept stays.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/math/Rect.h"

namespace engine {

class GameObject;
class Transform;

class RectTransform : public Component {
 public:
  // The object's rect transform, added on first use.
  static RectTransform& Of(GameObject& object);
  // The local rectangle (relative to the pivot) of an object: its rect
  // transform's, a root canvas's, or an empty one at the origin.
  static Rect LocalRectOf(const GameObject& object);

  Vector2 anchorMin() const { return anchorMin_; }
  Vector2 anchorMax() const { return anchorMax_; }
  Vector2 pivot() const { return pivot_; }
  Vector2 sizeDelta() const { return sizeDelta_; }
  void SetAnchorMin(Vector2 anchor);
  void SetAnchorMax(Vector2 anchor);
  void SetAnchors(Vector2 min, Vector2 max);
  void SetAnchor(Vector2 both) { SetAnchors(both, both); }
  void SetPivot(Vector2 pivot);
  void SetSizeDelta(Vector2 sizeDelta);
  // Size in canvas units; SetSize changes sizeDelta so that the size becomes this.
  Vector2 size() const;
  void SetSize(Vector2 size);

  Vector2 anchoredPosition();
  void SetAnchoredPosition(Vector2 position);
  // Relative to the pivot, in the element's own (unrotated, unscaled) units.
  Rect rect() const;
  // Screen-pixel corners: bottom-left, top-left, top-right, bottom-right.
  void GetWorldCorners(Vector3 corners[4]) const;
  // The smallest screen-pixel rectangle around the corners.
  Rect screenRect() const;
  // Whether a screen point (pixels, bottom-left origin) falls in the rectangle.
  bool ContainsScreenPoint(Vector2 point) const;

  // Keeps the anchored position when the anchors, the pivot or the parent's size
  // changed; the interface calls it every frame, top-down, before using layouts.
  void Sync();

 private:
  // The anchor reference point in the parent's local space.
  Vector2 AnchorReference() const;

  Vector2 anchorMin_{0.5f};
  Vector2 anchorMax_{0.5f};
  Vector2 pivot_{0.5f};
  Vector2 sizeDelta_{100.0f};
  Vector2 appliedReference_{0.0f};
  const Transform* appliedParent_ = nullptr;
  bool applied_ = false;
};

}  // namespace engine
