// RectTransform: anchored layout on top of the object's Transform.
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

RectTransform& RectTransform::Of(GameObject& object) {
  if (auto* existing = object.GetComponent<RectTransform>()) return *existing;
  return *object.AddComponent<RectTransform>();
}

Rect RectTransform::LocalRectOf(const GameObject& object) {
  if (const auto* canvas = object.GetComponent<Canvas>(); canvas != nullptr && canvas->isRootCanvas()) {
    const Vector2 size = canvas->size();
    return {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
  }
  if (const auto* rt = object.GetComponent<RectTransform>()) return rt->rect();
  return {};
}

void RectTransform::SetAnchorMin(Vector2 anchor) { SetAnchors(anchor, anchorMax_); }
void RectTransform::SetAnchorMax(Vector2 anchor) { SetAnchors(anchorMin_, anchor); }

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  Sync();
  anchorMin_ = min;
  anchorMax_ = max;
  Sync();
}

void RectTransform::SetPivot(Vector2 pivot) {
  Sync();
  pivot_ = pivot;
  Sync();
}

void RectTransform::SetSizeDelta(Vector2 sizeDelta) { sizeDelta_ = sizeDelta; }

Vector2 RectTransform::size() const {
  if (const auto* canvas = gameObject().GetComponent<Canvas>(); canvas != nullptr && canvas->isRootCanvas()) {
    return canvas->size();
  }
  const Transform* parent = transform().parent();
  const Vector2 parentSize = parent != nullptr ? LocalRectOf(parent->gameObject()).size() : Vector2(0.0f);
  return parentSize * (anchorMax_ - anchorMin_) + sizeDelta_;
}

void RectTransform::SetSize(Vector2 size) { sizeDelta_ += size - this->size(); }

Rect RectTransform::rect() const {
  const Vector2 s = size();
  return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

Vector2 RectTransform::AnchorReference() const {
  const Transform* parent = transform().parent();
  if (parent == nullptr) return Vector2(0.0f);
  const Rect parentRect = LocalRectOf(parent->gameObject());
  const Vector2 anchor = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
  return parentRect.min() + anchor * parentRect.size();
}

void RectTransform::Sync() {
  const Vector2 reference = AnchorReference();
  const Transform* parent = transform().parent();
  if (!applied_) {
    // A new element's local position is read as its anchored position, so a fresh
    // child starts at its anchors.
    applied_ = true;
    appliedParent_ = parent;
    appliedReference_ = Vector2(0.0f);
  } else if (parent != appliedParent_) {
    // A new parent keeps the local position the Transform chose.
    appliedParent_ = parent;
    appliedReference_ = reference;
    return;
  }
  if (reference == appliedReference_) return;
  Vector3 local = transform().localPosition();
  local.x += reference.x - appliedReference_.x;
  local.y += reference.y - appliedReference_.y;
  transform().SetLocalPosition(local);
  appliedReference_ = reference;
}

Vector2 RectTransform::anchoredPosition() {
  Sync();
  const Vector3 local = transform().localPosition();
  return Vector2(local.x, local.y) - appliedReference_;
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
  Sync();
  const Vector3 local = transform().localPosition();
  transform().SetLocalPosition({position.x + appliedReference_.x, position.y + appliedReference_.y, local.z});
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
  const Rect r = rect();
  const Transform& t = transform();
  corners[0] = t.TransformPoint({r.x, r.y, 0.0f});
  corners[1] = t.TransformPoint({r.x, r.yMax(), 0.0f});
  corners[2] = t.TransformPoint({r.xMax(), r.yMax(), 0.0f});
  corners[3] = t.TransformPoint({r.xMax(), r.y, 0.0f});
}

Rect RectTransform::screenRect() const {
  Vector3 c[4];
  GetWorldCorners(c);
  Vector2 lo{c[0].x, c[0].y};
  Vector2 hi = lo;
  for (const Vector3& p : c) {
    lo = glm::min(lo, Vector2(p.x, p.y));
    hi = glm::max(hi, Vector2(p.x, p.y));
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool RectTransform::ContainsScreenPoint(Vector2 point) const {
  const Vector3 local = transform().InverseTransformPoint({point.x, point.y, 0.0f});
  const Rect r = rect();
  return local.x >= r.x && local.x <= r.xMax() && local.y >= r.y && local.y <= r.yMax();
}

}  // namespace engine
