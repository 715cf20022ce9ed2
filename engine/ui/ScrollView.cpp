// ScrollView: content offset, clamping, wheel and drag.
#include "engine/ui/ScrollView.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

RectTransform& ScrollView::ViewRect() const {
  if (RectTransform* v = viewport.Get()) return *v;
  return RectTransform::Of(gameObject());
}

Rect ScrollView::viewportScreenRect() const { return ViewRect().screenRect(); }

Rect ScrollView::ContentInView() const {
  RectTransform* c = content.Get();
  if (c == nullptr) return {};
  Vector3 corners[4];
  c->GetWorldCorners(corners);
  const Transform& view = ViewRect().transform();
  Vector2 lo{1e30f}, hi{-1e30f};
  for (const Vector3& corner : corners) {
    const Vector3 p = view.InverseTransformPoint(corner);
    lo = glm::min(lo, Vector2(p.x, p.y));
    hi = glm::max(hi, Vector2(p.x, p.y));
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void ScrollView::MoveContent(Vector2 delta) {
  RectTransform* c = content.Get();
  if (c == nullptr) return;
  if (!horizontal) delta.x = 0.0f;
  if (!vertical) delta.y = 0.0f;
  if (delta == Vector2(0.0f)) return;
  // The delta is in viewport units; the content moves in its parent's.
  const Transform& view = ViewRect().transform();
  const Vector3 worldFrom = view.TransformPoint({0.0f, 0.0f, 0.0f});
  const Vector3 worldTo = view.TransformPoint({delta.x, delta.y, 0.0f});
  Transform& t = c->transform();
  const Vector3 world = t.position();
  t.SetPosition(world + (worldTo - worldFrom));
}

Vector2 ScrollView::ClampCorrection() const {
  const Rect view = ViewRect().rect();
  const Rect c = ContentInView();
  Vector2 fix{0.0f};
  if (c.height > view.height) {
    if (c.yMax() < view.yMax())
      fix.y = view.yMax() - c.yMax();
    else if (c.y > view.y)
      fix.y = view.y - c.y;
  } else {
    fix.y = view.yMax() - c.yMax();
  }
  if (c.width > view.width) {
    if (c.x > view.x)
      fix.x = view.x - c.x;
    else if (c.xMax() < view.xMax())
      fix.x = view.xMax() - c.xMax();
  } else {
    fix.x = view.x - c.x;
  }
  return fix;
}

void ScrollView::ScrollBy(Vector2 delta) {
  const Vector2 before = normalizedPosition();
  MoveContent(delta);
  MoveContent(ClampCorrection());
  const Vector2 after = normalizedPosition();
  if (after != before) onValueChanged.Invoke(after);
}

Vector2 ScrollView::normalizedPosition() const {
  const Rect view = ViewRect().rect();
  const Rect c = ContentInView();
  const float scrollX = c.width - view.width;
  const float scrollY = c.height - view.height;
  return {scrollX > 0.0f ? math::Clamp01((view.x - c.x) / scrollX) : 0.0f,
          scrollY > 0.0f ? math::Clamp01((view.y - c.y) / scrollY) : 1.0f};
}

void ScrollView::SetNormalizedPosition(Vector2 position) {
  const Rect view = ViewRect().rect();
  const Rect c = ContentInView();
  const Vector2 target{view.x - math::Clamp01(position.x) * std::max(0.0f, c.width - view.width),
                       view.y - math::Clamp01(position.y) * std::max(0.0f, c.height - view.height)};
  ScrollBy(target - c.min());
}

void ScrollView::OnBeginDrag(const PointerEventData&) { dragging_ = dragEnabled; }

void ScrollView::OnDrag(const PointerEventData& event) {
  if (!dragging_ || !dragEnabled) return;
  // Screen pixels to viewport units.
  const Transform& view = ViewRect().transform();
  const Vector3 a =
      view.InverseTransformPoint({event.position.x - event.delta.x, event.position.y - event.delta.y, 0.0f});
  const Vector3 b = view.InverseTransformPoint({event.position.x, event.position.y, 0.0f});
  ScrollBy({b.x - a.x, b.y - a.y});
}

void ScrollView::OnEndDrag(const PointerEventData&) { dragging_ = false; }

void ScrollView::OnScroll(const PointerEventData& event) {
  // The wheel turned up shows what is above: the content moves down.
  ScrollBy({event.scrollDelta.x * scrollSensitivity, -event.scrollDelta.y * scrollSensitivity});
}

void ScrollView::LateUpdate() {
  if (!dragging_) MoveContent(ClampCorrection());
}

}  // namespace engine
