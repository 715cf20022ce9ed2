// ScrollView: shows a part of a larger content element through a viewport and
// scrolls it by the mouse wheel or by dragging (dragging can be turned off). The
// content may not leave the viewport empty: a content taller than the viewport
// scrolls between its top and bottom edges; a smaller one sticks to the top (and
// to the left). What lies under the scroll view is clipped to the viewport.
//
// content must be a descendant of the scroll view's object, usually a child of the
// viewport; the viewport is the scroll view's own rectangle unless set.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Rect.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class ScrollView : public Component, public DragHandler, public ScrollHandler {
 public:
  Handle<RectTransform> content;
  Handle<RectTransform> viewport;
  bool horizontal = false;
  bool vertical = true;
  bool dragEnabled = true;
  float scrollSensitivity = 30.0f;  // canvas units per wheel step
  UiEvent<Vector2> onValueChanged;  // the new normalised position

  // 0..1 per axis: x 0 shows the left edge, y 1 shows the top edge.
  Vector2 normalizedPosition() const;
  void SetNormalizedPosition(Vector2 position);
  // Moves the content by a distance in viewport units, then keeps it in bounds.
  void ScrollBy(Vector2 delta);
  // The screen rectangle that clips the content.
  Rect viewportScreenRect() const;

  void OnBeginDrag(const PointerEventData& event) override;
  void OnDrag(const PointerEventData& event) override;
  void OnEndDrag(const PointerEventData& event) override;
  void OnScroll(const PointerEventData& event) override;
  // Keeps the content in bounds after its size changed (rows added or removed).
  void LateUpdate() override;

 private:
  RectTransform& ViewRect() const;
  // The content's rectangle in the viewport's local units.
  Rect ContentInView() const;
  // Moves the content by a viewport-space delta on the enabled axes.
  void MoveContent(Vector2 delta);
  Vector2 ClampCorrection() const;
  bool dragging_ = false;
};

}  // namespace engine
